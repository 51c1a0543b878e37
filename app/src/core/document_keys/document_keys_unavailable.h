#pragma once

#include <stdexcept>

namespace quorvel {

// A value must be sealed but no document text key is loaded: nothing is stored unsealed.
// Text form: "DocumentKeysUnavailable: no document key is loaded".
class DocumentKeysUnavailable : public std::runtime_error {
public:
    DocumentKeysUnavailable();
};

}  // namespace quorvel
