#include "cloud_local/storage/random_ids.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include <openssl/rand.h>

namespace quorvel::cloud_local {

namespace {

std::array<std::uint8_t, 16> randomBytes() {
    std::array<std::uint8_t, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes from the system");
    }
    return bytes;
}

void appendHex(std::string& out, std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0f];
}

}  // namespace

std::string newDownloadToken() {
    auto bytes = randomBytes();
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    std::string token;
    token.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            token += '-';
        }
        appendHex(token, bytes[i]);
    }
    return token;
}

std::string newBlobId() {
    std::string id;
    id.reserve(32);
    for (const std::uint8_t byte : randomBytes()) {
        appendHex(id, byte);
    }
    return id;
}

}  // namespace quorvel::cloud_local
