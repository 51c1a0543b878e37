#include "shared/errors/document_decryption_failure.h"

#include <utility>

namespace quorvel {

DocumentDecryptionFailure::DocumentDecryptionFailure(std::string message)
    : std::runtime_error("DocumentDecryptionFailure: " + message), message_(std::move(message)) {}

}  // namespace quorvel
