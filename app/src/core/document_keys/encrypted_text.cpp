#include "core/document_keys/encrypted_text.h"

#include "core/document_keys/document_keys_unavailable.h"
#include "core/document_keys/document_text_cipher.h"
#include "shared/errors/document_decryption_failure.h"

namespace quorvel {

std::optional<std::string> EncryptedText::open(const nlohmann::json& value) const {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || !DocumentTextCipher::isCiphertext(text)) {
        return text;
    }
    const std::optional<DocumentKey> key = keys_->textKey();
    if (!key) {
        return std::nullopt;
    }
    try {
        return DocumentTextCipher::decrypt(text, *key);
    } catch (const DocumentDecryptionFailure&) {
        return std::nullopt;
    }
}

std::string EncryptedText::seal(std::string_view text) const {
    if (text.empty()) {
        return {};
    }
    const std::optional<DocumentKey> key = keys_->textKey();
    if (!key) {
        throw DocumentKeysUnavailable();
    }
    return DocumentTextCipher::encrypt(text, *key);
}

bool EncryptedText::isSealedShut(const nlohmann::json& value) const {
    return DocumentTextCipher::isCiphertextValue(value) && !open(value);
}

std::string EncryptedText::openOrEmpty(const nlohmann::json& value) const { return open(value).value_or(""); }

}  // namespace quorvel
