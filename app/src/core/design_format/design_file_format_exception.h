#pragma once

#include <exception>
#include <string>
#include <utility>

namespace quorvel::design_format {

// A design file that breaks the format. The message is a fixed English sentence that callers
// show as it is.
class DesignFileFormatException : public std::exception {
public:
    explicit DesignFileFormatException(std::string message) : message_(std::move(message)) {}

    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace quorvel::design_format
