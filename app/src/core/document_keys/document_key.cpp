#include "core/document_keys/document_key.h"

#include <algorithm>
#include <vector>

#include "text/base64.h"
#include "secure_store/secret_bytes.h"

namespace quorvel {

std::optional<DocumentKey> DocumentKey::fromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kBytes) {
        return std::nullopt;
    }
    DocumentKey key;
    std::copy(bytes.begin(), bytes.end(), key.bytes_.begin());
    return key;
}

std::optional<DocumentKey> DocumentKey::fromBase64(std::string_view text) {
    auto decoded = text::decodeBase64(text);
    if (!decoded) {
        return std::nullopt;
    }
    auto key = fromBytes(*decoded);
    secure_store::wipe(std::span<std::uint8_t>(*decoded));
    return key;
}

DocumentKey::~DocumentKey() { secure_store::wipe(std::span<std::uint8_t>(bytes_)); }

std::string DocumentKey::base64ForStorage() const { return text::encodeBase64(bytes_); }

}  // namespace quorvel
