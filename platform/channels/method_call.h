#pragma once

#include <string>

#include "channels/encodable_value.h"

namespace quorvel::channels {

// One invocation on a method channel.
struct MethodCall {
    std::string method;
    EncodableValue arguments;

    friend bool operator==(const MethodCall&, const MethodCall&) = default;
};

}  // namespace quorvel::channels
