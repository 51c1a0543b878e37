#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/document_keys/document_keys.h"

namespace quorvel {

// Text fields that may or may not be sealed, read and written with the text key loaded in
// `DocumentKeys` at the moment of each call. Cheap to copy; the keys are borrowed.
class EncryptedText {
public:
    explicit EncryptedText(const DocumentKeys& keys) : keys_(&keys) {}

    // Not a text: nothing. The empty text, and a text that is not sealed, as they are. A sealed
    // text: its plain text, or nothing when no key is loaded or it cannot be opened
    // (DocumentDecryptionFailure); other errors pass on.
    std::optional<std::string> open(const nlohmann::json& value) const;
    // The empty text as it is; otherwise sealed with the loaded key (a text sealed under that key
    // stays as it is). DocumentKeysUnavailable when no key is loaded.
    std::string seal(std::string_view text) const;
    // A non-empty sealed text that open cannot open now.
    bool isSealedShut(const nlohmann::json& value) const;
    // open, or the empty text when that gives nothing.
    std::string openOrEmpty(const nlohmann::json& value) const;

private:
    const DocumentKeys* keys_;
};

}  // namespace quorvel
