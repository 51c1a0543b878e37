#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

// One of a user's two 32-byte document keys (the text key or the index key). Wiped when
// destroyed or overwritten. It has no text form beside the explicit base64ForStorage, so a key
// does not end up in a log line or an exception text by accident.
class DocumentKey {
public:
    static constexpr std::size_t kBytes = 32;

    // Nothing unless exactly 32 bytes.
    static std::optional<DocumentKey> fromBytes(std::span<const std::uint8_t> bytes);
    // The key of a standard base64 text (with padding); nothing when the text does not decode
    // or does not give 32 bytes.
    static std::optional<DocumentKey> fromBase64(std::string_view text);

    DocumentKey(const DocumentKey& other) = default;
    DocumentKey& operator=(const DocumentKey& other) = default;
    ~DocumentKey();

    std::span<const std::uint8_t, kBytes> bytes() const noexcept { return bytes_; }
    // Standard base64 with padding: the form the secure store keeps. Only for storing.
    std::string base64ForStorage() const;

private:
    DocumentKey() = default;

    std::array<std::uint8_t, kBytes> bytes_{};
};

}  // namespace quorvel
