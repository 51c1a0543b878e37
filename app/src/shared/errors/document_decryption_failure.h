#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// Sealed document text that the document text cipher cannot open. The message is either one
// of the cipher's fixed texts ("malformed ciphertext"...) or, for a decoding or cipher fault,
// the user sentence of that fault. Not a UserFacingError: userMessageFor judges its text.
// Text form: "DocumentDecryptionFailure: " + message.
class DocumentDecryptionFailure : public std::runtime_error {
public:
    explicit DocumentDecryptionFailure(std::string message);

    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

}  // namespace quorvel
