#include "core/document_keys/sealed_text_errors.h"

#include <utility>

namespace quorvel {

SealedTextFormatError::SealedTextFormatError(std::string message) : FormatException(std::move(message)) {}

// A machine text: the user sees the general failure sentence.
SealedTextAuthenticationError::SealedTextAuthenticationError() : std::runtime_error("SealedTextAuthenticationError") {}

}  // namespace quorvel
