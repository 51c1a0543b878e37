#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace quorvel::pdf {

// Base of the engine's errors. Every error has a text form of its type name, ": " and its
// message (subclasses may add to it); what() returns that text form.
class PdfException : public std::exception {
public:
    const std::string& message() const noexcept { return message_; }
    const std::string& typeName() const noexcept { return typeName_; }
    const std::string& toString() const noexcept { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

protected:
    PdfException(std::string typeName, std::string message);
    // For subclasses whose text form differs from "Type: message".
    PdfException(std::string typeName, std::string message, std::string text);

private:
    std::string typeName_;
    std::string message_;
    std::string text_;
};

// The object layer's format error: parser, filter and cross-reference damage. The offset is the
// byte position in the parsed buffer where the trouble was found, when known.
// Text form: "CosFormatException: " + message [+ " at byte " + offset].
class CosFormatException : public PdfException {
public:
    explicit CosFormatException(std::string message, std::optional<std::int64_t> offset = std::nullopt);

    const std::optional<std::int64_t>& offset() const noexcept { return offset_; }

protected:
    CosFormatException(std::string typeName, std::string message, std::optional<std::int64_t> offset);

private:
    std::optional<std::int64_t> offset_;
};

// The malformed-file error most callers catch; a kind of CosFormatException.
class PdfFormatException : public CosFormatException {
public:
    explicit PdfFormatException(std::string message, std::optional<std::int64_t> offset = std::nullopt);
};

// Decryption trouble other than a wrong password (bad key lengths, broken ciphertext).
class PdfCryptoException : public CosFormatException {
public:
    explicit PdfCryptoException(std::string message);
};

// An encryption handler, revision or crypt method the engine does not read.
class PdfUnsupportedEncryptionException : public CosFormatException {
public:
    explicit PdfUnsupportedEncryptionException(std::string message);
};

// A password is needed, or the given one is wrong.
class PdfPasswordException : public PdfException {
public:
    explicit PdfPasswordException(std::string message);
};

// A font handle cannot show a text, or a font cannot be embedded.
class PdfFontException : public PdfException {
public:
    explicit PdfFontException(std::string message);
};

// Image data the builder cannot place (not JPEG or PNG, or undecodable).
class PdfImageException : public PdfException {
public:
    explicit PdfImageException(std::string message);
};

// Stable kind names for wrapping failures whose type is not one of the engine's own, as in
// "unreadable PDF (" + kind + ")": "RangeError" (out_of_range, length_error), "ArgumentError"
// (invalid_argument, domain_error), "StateError" (other logic errors), "OutOfMemoryError"
// (bad_alloc), "FormatException" (the system's format errors), "ZipException" (other ZIP
// errors), the type name for the engine's own errors, and "Exception" for everything else.
std::string failureKindName(const std::exception_ptr& failure);

}  // namespace quorvel::pdf
