#include "core/document_keys/document_text_cipher.h"

#include <cxxabi.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

#include "text/base64.h"
#include "core/document_keys/sealed_text_errors.h"
#include "regex/utf16.h"
#include "secure_store/aes_gcm.h"
#include "shared/errors/document_decryption_failure.h"
#include "shared/errors/user_message.h"
#include "shared/utils/text_trim.h"
#include "text/utf8.h"

namespace quorvel {

namespace {

constexpr std::string_view kMalformed = "malformed ciphertext";
constexpr std::string_view kTooShort = "ciphertext is too short";
constexpr std::string_view kNoKey = "a sealed block was found but no document key is loaded";
constexpr std::string_view kDecryptFailedWarning = "DocumentTextCipher.decrypt failed (";

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The unqualified name of the error's dynamic type ("SealedTextFormatError").
std::string typeNameOf(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
    const auto lastScope = name.rfind("::");
    return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

// A part of the sealed form: URL-safe base64 without padding.
std::vector<std::uint8_t> decodePart(std::string_view part) {
    auto bytes = text::decodeBase64Url(part);
    if (!bytes) {
        throw SealedTextFormatError("a part of the sealed text is not URL-safe base64");
    }
    return *std::move(bytes);
}

// Opens a text that begins with "v1.". The fixed failures are DocumentDecryptionFailure; the
// others are the underlying fault, for the caller to log and translate.
std::string openSealed(std::string_view text, const DocumentKey& key) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    if (parts.size() != 3) {
        throw DocumentDecryptionFailure(std::string(kMalformed));
    }
    const std::vector<std::uint8_t> nonce = decodePart(parts[1]);
    const std::vector<std::uint8_t> sealed = decodePart(parts[2]);
    if (sealed.size() <= DocumentTextCipher::kTagBytes) {
        throw DocumentDecryptionFailure(std::string(kTooShort));
    }
    if (nonce.size() != DocumentTextCipher::kNonceBytes) {
        throw SealedTextFormatError("the nonce of the sealed text is not 12 bytes");
    }
    const auto plain = secure_store::aesGcmOpen(key.bytes(), nonce, sealed);
    if (!plain) {
        throw SealedTextAuthenticationError();
    }
    std::string result(reinterpret_cast<const char*>(plain->data()), plain->size());
    if (!text::isValidUtf8(result)) {
        throw SealedTextFormatError("the opened text is not UTF-8");
    }
    return result;
}

// Whether `text` is a sealed text that opens under `key`; quietly, for sealing.
bool opensUnder(std::string_view text, const DocumentKey& key) {
    try {
        static_cast<void>(openSealed(text, key));
        return true;
    } catch (...) {
        return false;
    }
}

std::string seal(std::string_view text, const DocumentKey& key) {
    const std::string repaired = text::isValidUtf8(text) ? std::string(text) : regex::toUtf8(regex::toUtf16(text));
    std::array<std::uint8_t, DocumentTextCipher::kNonceBytes> nonce{};
    secure_store::fillRandom(nonce);
    const std::vector<std::uint8_t> sealed = secure_store::aesGcmSeal(key.bytes(), nonce, bytesOf(repaired));
    return std::string(DocumentTextCipher::kPrefix) + text::encodeBase64Url(nonce) + "." +
           text::encodeBase64Url(sealed);
}

std::string jsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Full Unicode lower case without a language (as ICU's root locale maps it).
std::u16string lowerCase(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    std::u16string result(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strToLower(result.data(), static_cast<int32_t>(result.size()), text.data(),
                                  static_cast<int32_t>(text.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.assign(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = u_strToLower(result.data(), static_cast<int32_t>(result.size()), text.data(),
                              static_cast<int32_t>(text.size()), "", &status);
    }
    if (U_FAILURE(status)) {
        return std::u16string(text);
    }
    result.resize(static_cast<std::size_t>(length));
    return result;
}

}  // namespace

bool DocumentTextCipher::isCiphertext(std::string_view text) noexcept { return text.starts_with(kPrefix); }

bool DocumentTextCipher::isCiphertextValue(const nlohmann::json& value) noexcept {
    return value.is_string() && isCiphertext(value.get_ref<const std::string&>());
}

std::string DocumentTextCipher::encrypt(std::string_view text, const DocumentKey& textKey) {
    if (text.empty()) {
        return {};
    }
    if (isCiphertext(text) && opensUnder(text, textKey)) {
        return std::string(text);
    }
    return seal(text, textKey);
}

std::string DocumentTextCipher::decrypt(std::string_view text, const DocumentKey& textKey, AppLogger& logger) {
    if (text.empty() || !isCiphertext(text)) {
        return std::string(text);
    }
    try {
        return openSealed(text, textKey);
    } catch (const DocumentDecryptionFailure&) {
        throw;
    } catch (const std::exception& error) {
        logger.warning(std::string(kDecryptFailedWarning) + typeNameOf(error) + ")");
        throw DocumentDecryptionFailure(userMessageFor(error));
    }
}

nlohmann::json DocumentTextCipher::sealJson(const nlohmann::json& value, const DocumentKey& textKey) {
    if (value.is_null()) {
        return nullptr;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Sealed as it is, "42" would read back as the number 42.
        if (nlohmann::json::accept(text)) {
            return encrypt(jsonText(value), textKey);
        }
        return encrypt(text, textKey);
    }
    return encrypt(jsonText(value), textKey);
}

nlohmann::json DocumentTextCipher::openJson(const nlohmann::json& value, const DocumentKey* textKey,
                                            AppLogger& logger) {
    if (!isCiphertextValue(value)) {
        return value;
    }
    if (textKey == nullptr) {
        throw DocumentDecryptionFailure(std::string(kNoKey));
    }
    std::string plain = decrypt(value.get_ref<const std::string&>(), *textKey, logger);
    if (plain.empty()) {
        return nullptr;
    }
    nlohmann::json parsed = nlohmann::json::parse(plain, nullptr, false);
    if (parsed.is_discarded()) {
        return plain;
    }
    return parsed;
}

std::optional<std::string> DocumentTextCipher::blindToken(std::string_view word, const DocumentKey& indexKey) {
    const std::string lowered = regex::toUtf8(lowerCase(regex::toUtf16(word)));
    const std::string_view normalized = trimWhiteSpace(lowered);
    if (normalized.empty()) {
        return std::nullopt;
    }
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> mac{};
    unsigned int macLength = 0;
    const auto key = indexKey.bytes();
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(normalized.data()),
             normalized.size(), mac.data(), &macLength) == nullptr) {
        throw secure_store::CryptoFailure("HMAC-SHA-256 could not run");
    }
    return text::encodeBase64Url(std::span<const std::uint8_t>(mac.data(), macLength)).substr(0, kBlindTokenLength);
}

}  // namespace quorvel
