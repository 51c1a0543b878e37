#pragma once

#include <exception>
#include <string>

namespace quorvel {

// The system's general format (parse) error: bytes or text that do not have the expected
// shape. Text form: "FormatException: " + message.
//
// std::exception is a virtual base so that an error can be both a FormatException and the
// error of a package (ZipFormatException) and still be caught once as std::exception.
// It lives with the ZIP package, the first engine that raises it.
class FormatException : public virtual std::exception {
public:
    explicit FormatException(std::string message);

    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return text_.c_str(); }

protected:
    // For subclasses with a text form of their own.
    FormatException(std::string message, std::string text);

private:
    std::string message_;
    std::string text_;
};

}  // namespace quorvel
