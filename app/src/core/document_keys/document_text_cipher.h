#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/document_keys/document_key.h"
#include "core/logging/app_logger.h"

namespace quorvel {

// The sealed text form (version 1) of user text kept in the cloud and in local caches, and the
// blind tokens of search words.
//
// Sealed form: "v1." + nonce + "." + sealed bytes. The nonce is 12 secure random bytes, the
// sealed bytes the AES-256-GCM encryption of the UTF-8 text under the text key with that nonce
// and no associated data, followed by the 16-byte tag; both parts in URL-safe base64 without
// padding (the nonce always 16 characters).
//
// Which texts count as sealed: any text beginning with "v1." is taken for sealed when reading
// (decrypt, openJson). Sealing, though, passes a text through unchanged only when it is a
// sealed text that opens under the given key; a plain text that merely begins with "v1." is
// sealed like any other, so it reads back as written.
//
// Failures: DocumentDecryptionFailure (shared/errors) with "malformed ciphertext", "ciphertext
// is too short", "a sealed block was found but no document key is loaded", or the user message
// of the underlying fault, which is first logged as the warning
// "DocumentTextCipher.decrypt failed (<type of the fault>)". Keys, plain text and sealed bytes
// never appear in a log line or an exception text.
class DocumentTextCipher {
public:
    static constexpr std::string_view kPrefix = "v1.";
    static constexpr std::size_t kNonceBytes = 12;
    static constexpr std::size_t kTagBytes = 16;
    static constexpr std::size_t kBlindTokenLength = 22;

    // A text beginning with "v1.".
    static bool isCiphertext(std::string_view text) noexcept;
    // Any value: true for a text beginning with "v1.".
    static bool isCiphertextValue(const nlohmann::json& value) noexcept;

    // The empty text stays empty; a sealed text that opens under `textKey` is returned
    // unchanged; any other text is sealed with a fresh nonce. Malformed UTF-8 is sealed with
    // U+FFFD in place of each malformed sequence (the sealed bytes are always UTF-8).
    static std::string encrypt(std::string_view text, const DocumentKey& textKey);

    // The empty text and a text that is not sealed are returned unchanged; a sealed text is
    // opened (DocumentDecryptionFailure when it cannot be).
    static std::string decrypt(std::string_view text, const DocumentKey& textKey,
                               AppLogger& logger = AppLogger::shared());

    // Null stays null. A text that would read back as another JSON value ("42", "true",
    // "\"quoted\"", "[1]") is JSON-encoded first, so openJson gives the same text back; any
    // other text is sealed as it is (as encrypt); every other value is JSON-encoded and sealed.
    static nlohmann::json sealJson(const nlohmann::json& value, const DocumentKey& textKey);

    // A value that is not a text, or a text that is not sealed, is returned unchanged. A sealed
    // text without a key (null `textKey`) fails with "a sealed block was found but no document
    // key is loaded"; otherwise it is opened: an empty plain text gives null, a plain text that
    // is JSON gives the parsed value, any other the plain text itself.
    static nlohmann::json openJson(const nlohmann::json& value, const DocumentKey* textKey,
                                   AppLogger& logger = AppLogger::shared());

    // The keyed token of a search word: the word lower-cased (full Unicode mapping, no language)
    // and trimmed; nothing when that is empty; otherwise the first 22 characters of the
    // unpadded URL-safe base64 of HMAC-SHA-256 of its UTF-8 bytes under the index key.
    static std::optional<std::string> blindToken(std::string_view word, const DocumentKey& indexKey);
};

}  // namespace quorvel
