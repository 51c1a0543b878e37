#pragma once

#include <exception>
#include <string>
#include <utility>

namespace quorvel::archive {

// The only error the ZIP archive service raises itself. The message is a complete English
// sentence shown to the user unchanged; the conversion hub also sorts failures by its words.
class ZipArchiveException : public std::exception {
public:
    explicit ZipArchiveException(std::string message) : message_(std::move(message)) {}

    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace quorvel::archive
