#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// A document id that may not become part of a cloud database path. The text form is
// "InvalidFirestorePathException: <reason> (value: <value>)", "null" standing for an absent id.
class InvalidFirestorePathException : public std::invalid_argument {
public:
    InvalidFirestorePathException(std::optional<std::string> value, std::string reason);

    const std::optional<std::string>& value() const { return value_; }
    const std::string& reason() const { return reason_; }

private:
    std::optional<std::string> value_;
    std::string reason_;
};

}  // namespace quorvel
