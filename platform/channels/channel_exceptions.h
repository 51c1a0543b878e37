#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "channels/encodable_value.h"

namespace quorvel::channels {

// A method call that the native side answered with an error: its code, optional message and
// optional details, as the handler passed them to MethodResult::error. Text form:
// "PlatformException(code, message, details)", "null" standing for an absent part.
class PlatformException : public std::runtime_error {
public:
    explicit PlatformException(std::string code, std::optional<std::string> message = std::nullopt,
                               EncodableValue details = {})
        : std::runtime_error(describe(code, message, details)),
          code_(std::move(code)),
          message_(std::move(message)),
          details_(std::move(details)) {}

    const std::string& code() const noexcept { return code_; }
    const std::optional<std::string>& message() const noexcept { return message_; }
    const EncodableValue& details() const noexcept { return details_; }

private:
    static std::string describe(const std::string& code, const std::optional<std::string>& message,
                                const EncodableValue& details) {
        return "PlatformException(" + code + ", " + message.value_or("null") + ", " +
               (details.isNull() ? std::string("null") : details.toDebugString()) + ")";
    }

    std::string code_;
    std::optional<std::string> message_;
    EncodableValue details_;
};

// A method call on a channel that has no handler on the native side (the platform does not
// provide that facility). Text form: "MissingPluginException(" + message + ")".
class MissingPluginException : public std::runtime_error {
public:
    explicit MissingPluginException(std::string message = {})
        : std::runtime_error("MissingPluginException(" + message + ")"), message_(std::move(message)) {}

    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

}  // namespace quorvel::channels
