#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace quorvel {

// What a crash report carries instead of the error itself: the error's type name and its
// text scrubbed by scrubForCrashReport, so that no other field of the error leaves the
// device. Immutable.
class ScrubbedError : public std::exception {
public:
    // For errors that are not std::exceptions: the caller names the type.
    ScrubbedError(std::string typeName, std::string_view errorText);
    // The type name is the demangled run-time type of `error`, the text its what().
    explicit ScrubbedError(const std::exception& error);

    const std::string& typeName() const noexcept { return typeName_; }
    const std::string& message() const noexcept { return message_; }

    // The message alone when it already begins with the type name, otherwise
    // "<type name>: <message>".
    const std::string& toString() const noexcept { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string typeName_;
    std::string message_;
    std::string text_;
};

// Readable name of a type ("std::runtime_error"); the raw mangled name when demangling fails.
std::string demangledTypeName(const std::type_info& type);

}  // namespace quorvel
