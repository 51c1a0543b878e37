#pragma once

#include <stdexcept>
#include <string>

#include "zip/format_exception.h"

namespace quorvel {

// The faults inside opening a sealed text that DocumentTextCipher::decrypt logs and turns into
// a DocumentDecryptionFailure carrying their user message. Their texts hold no key, no plain
// text and no sealed bytes.

// A part that is not URL-safe base64, a nonce that is not 12 bytes, opened bytes that are not
// UTF-8.
class SealedTextFormatError : public FormatException {
public:
    explicit SealedTextFormatError(std::string message);
};

// The authentication tag did not match: a wrong key, or altered data.
class SealedTextAuthenticationError : public std::runtime_error {
public:
    SealedTextAuthenticationError();
};

}  // namespace quorvel
