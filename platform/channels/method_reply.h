#pragma once

#include <string>
#include <variant>

#include "channels/encodable_value.h"

namespace quorvel::channels {

// The three ways a method call can be answered, as they travel back in a reply envelope.
struct MethodSuccess {
    EncodableValue result;

    friend bool operator==(const MethodSuccess&, const MethodSuccess&) = default;
};

struct MethodError {
    std::string code;
    // Empty travels as null, and null arrives as empty.
    std::string message;
    EncodableValue details;
    // Only ever received (some peers add one); never sent.
    std::string stackTrace;

    friend bool operator==(const MethodError&, const MethodError&) = default;
};

// No handler on the other side, or the handler does not know the method.
struct MethodNotImplemented {
    friend bool operator==(const MethodNotImplemented&, const MethodNotImplemented&) = default;
};

using MethodReply = std::variant<MethodSuccess, MethodError, MethodNotImplemented>;

}  // namespace quorvel::channels
