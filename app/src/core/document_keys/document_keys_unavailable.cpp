#include "core/document_keys/document_keys_unavailable.h"

namespace quorvel {

DocumentKeysUnavailable::DocumentKeysUnavailable()
    : std::runtime_error("DocumentKeysUnavailable: no document key is loaded") {}

}  // namespace quorvel
