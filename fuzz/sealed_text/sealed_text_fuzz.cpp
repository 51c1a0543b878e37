// Arbitrary bytes as stored text under a fixed key: opening may only fail with
// DocumentDecryptionFailure; sealing then opening gives the text back; blind tokens are 22
// characters; base64 decoding and the secure store's entries file parser never crash, and a
// parsed entries file writes back to the same entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "text/base64.h"
#include "core/document_keys/document_key.h"
#include "core/document_keys/document_text_cipher.h"
#include "core/logging/app_logger.h"
#include "regex/utf16.h"
#include "secure_store/store_entries_file.h"
#include "shared/errors/document_decryption_failure.h"
#include "text/utf8.h"

namespace {

using quorvel::DocumentKey;
using quorvel::DocumentTextCipher;

const DocumentKey& fuzzKey() {
    static const DocumentKey key = [] {
        std::array<std::uint8_t, DocumentKey::kBytes> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i);
        }
        return *DocumentKey::fromBytes(bytes);
    }();
    return key;
}

// Warnings go nowhere: a stream without a buffer drops what is written to it.
quorvel::AppLogger& quietLogger() {
    static std::ostream nowhere(nullptr);
    static quorvel::ConsoleLogger console(nowhere);
    static quorvel::AppLogBuffer ring;
    static quorvel::AppLogger logger(ring, console);
    return logger;
}

// What opening `text` gives, or nothing when it fails as allowed.
std::optional<std::string> openOrNothing(std::string_view text) {
    try {
        return DocumentTextCipher::decrypt(text, fuzzKey(), quietLogger());
    } catch (const quorvel::DocumentDecryptionFailure&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto opened = openOrNothing(text);

    // Sealing passes through only a sealed text that opens; anything else reads back as given.
    const std::string sealed = DocumentTextCipher::encrypt(text, fuzzKey());
    const bool passedThrough = DocumentTextCipher::isCiphertext(text) && opened.has_value();
    const std::string expected = passedThrough ? *opened
                                 : quorvel::text::isValidUtf8(text)
                                     ? std::string(text)
                                     : quorvel::regex::toUtf8(quorvel::regex::toUtf16(text));
    if (openOrNothing(sealed) != expected) {
        std::abort();
    }

    if (quorvel::text::isValidUtf8(text) && !passedThrough) {
        const nlohmann::json value = std::string(text);
        try {
            const nlohmann::json reopened =
                DocumentTextCipher::openJson(DocumentTextCipher::sealJson(value, fuzzKey()), &fuzzKey(), quietLogger());
            if (reopened != value) {
                std::abort();
            }
        } catch (const quorvel::DocumentDecryptionFailure&) {
            std::abort();
        }
    }
    try {
        DocumentTextCipher::openJson(nlohmann::json(std::string(text)), &fuzzKey(), quietLogger());
    } catch (const quorvel::DocumentDecryptionFailure&) {
    }

    if (const auto token = DocumentTextCipher::blindToken(text, fuzzKey())) {
        if (token->size() != DocumentTextCipher::kBlindTokenLength) {
            std::abort();
        }
    }

    static_cast<void>(quorvel::text::decodeBase64(text));
    static_cast<void>(quorvel::text::decodeBase64Url(text));

    if (const auto entries = quorvel::secure_store::parseStoreEntries(text)) {
        if (quorvel::secure_store::parseStoreEntries(quorvel::secure_store::serializeStoreEntries(*entries)) != entries) {
            std::abort();
        }
    }
    return 0;
}
