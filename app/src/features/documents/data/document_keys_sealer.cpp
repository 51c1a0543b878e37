#include "features/documents/data/document_keys_sealer.h"

#include <optional>

#include "core/document_keys/document_keys_unavailable.h"
#include "core/document_keys/document_text_cipher.h"

namespace quorvel::documents {

DocumentKeysSealer::DocumentKeysSealer(const DocumentKeys& keys, AppLogger& logger) : keys_(keys), logger_(logger) {}

bool DocumentKeysSealer::isSealed(std::string_view text) const {
    return DocumentTextCipher::isCiphertext(text);
}

bool DocumentKeysSealer::hasKey() const {
    return keys_.textKey().has_value();
}

DocumentKey DocumentKeysSealer::requireKey() const {
    std::optional<DocumentKey> key = keys_.textKey();
    if (!key) {
        throw DocumentKeysUnavailable();
    }
    return *key;
}

std::string DocumentKeysSealer::seal(std::string_view text) const {
    return DocumentTextCipher::encrypt(text, requireKey());
}

nlohmann::json DocumentKeysSealer::sealJson(const nlohmann::json& value) const {
    return DocumentTextCipher::sealJson(value, requireKey());
}

std::string DocumentKeysSealer::open(std::string_view sealed) const {
    const std::optional<DocumentKey> key = keys_.textKey();
    if (!key) {
        // The cipher's own failure for a sealed text met without a key.
        const nlohmann::json opened = DocumentTextCipher::openJson(std::string(sealed), nullptr, logger_);
        return opened.is_string() ? opened.get<std::string>() : std::string(sealed);
    }
    return DocumentTextCipher::decrypt(sealed, *key, logger_);
}

nlohmann::json DocumentKeysSealer::openJson(const nlohmann::json& sealed) const {
    const std::optional<DocumentKey> key = keys_.textKey();
    return DocumentTextCipher::openJson(sealed, key ? &*key : nullptr, logger_);
}

}  // namespace quorvel::documents
