#pragma once

#include <string>

namespace quorvel {

// The default failure of a Result: a stable machine-readable code plus a message for people.
struct Failure {
    std::string code;
    std::string message;

    friend bool operator==(const Failure&, const Failure&) = default;
};

}  // namespace quorvel
