#pragma once

#include <exception>
#include <string>

#include "zip/format_exception.h"

namespace quorvel::zip {

// Every failure of the ZIP package is a ZipException; callers outside the package catch it to
// treat all of them alike, or catch the single classes to tell damage, limits, unsupported
// features and passwords apart. The messages are fixed texts of the routines that raise them.
class ZipException : public virtual std::exception {
public:
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return text_.c_str(); }

protected:
    ZipException(std::string message, std::string text);

private:
    std::string message_;
    std::string text_;
};

// Malformed ZIP, DEFLATE, zlib or gzip data. Also the system's general FormatException.
// Text form: "ZipFormatException: " + message.
class ZipFormatException : public ZipException, public FormatException {
public:
    explicit ZipFormatException(const std::string& message);

    const std::string& message() const noexcept { return ZipException::message(); }
    const char* what() const noexcept override { return ZipException::what(); }
};

// An entry or the archive would pass a size, count or expansion limit.
// Text form: "ZipLimitException(" + message + ")".
class ZipLimitException : public ZipException {
public:
    explicit ZipLimitException(const std::string& message);
};

// A compression method or feature that the package does not read.
// Text form: "ZipUnsupportedException: " + message.
class ZipUnsupportedException : public ZipException {
public:
    explicit ZipUnsupportedException(const std::string& message);
};

// An encrypted entry read without a password (wrongPassword false) or with one that does
// not match (wrongPassword true). Text form: "ZipEncryptedException: " + message.
class ZipEncryptedException : public ZipException {
public:
    ZipEncryptedException(const std::string& message, bool wrongPassword);

    bool wrongPassword() const noexcept { return wrongPassword_; }

private:
    bool wrongPassword_;
};

// The AES extra field (id 0x9901) of an entry.
struct AesInfo {
    static constexpr unsigned kExtraFieldId = 0x9901;

    int vendorVersion = 2;  // 1 for AE-1, 2 for AE-2
    int strength = 3;       // 1, 2 or 3 for AES-128, AES-192, AES-256
    int method = 0;         // the compression method under the encryption

    friend bool operator==(const AesInfo&, const AesInfo&) = default;
};

}  // namespace quorvel::zip
