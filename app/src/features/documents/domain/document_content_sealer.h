#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel::documents {

// What the cloud form of a record needs of the document text cipher, supplied by the data layer
// (over DocumentKeys and DocumentTextCipher) so the records stay free of keys and ciphers. The
// record decides what to seal and open and raises the read failures itself; the sealer only
// transforms values. The key is read afresh on every call.
class DocumentContentSealer {
public:
    virtual ~DocumentContentSealer() = default;

    // Whether `text` is in the sealed form ("v1." …).
    virtual bool isSealed(std::string_view text) const = 0;
    // Whether the signed-in user's document text key is loaded now.
    virtual bool hasKey() const = 0;

    // `text` sealed with the key. Throws DocumentKeysUnavailable when no key is loaded.
    virtual std::string seal(std::string_view text) const = 0;
    // The value sealed as JSON (DocumentTextCipher::sealJson). Throws DocumentKeysUnavailable when
    // no key is loaded.
    virtual nlohmann::json sealJson(const nlohmann::json& value) const = 0;

    // A sealed text opened; called only while a key is loaded. Throws DocumentDecryptionFailure
    // when the text cannot be opened.
    virtual std::string open(std::string_view sealed) const = 0;
    // A sealed value opened as JSON (DocumentTextCipher::openJson: null for an empty text, the
    // parsed value, else the text); called only while a key is loaded.
    virtual nlohmann::json openJson(const nlohmann::json& sealed) const = 0;
};

}  // namespace quorvel::documents
