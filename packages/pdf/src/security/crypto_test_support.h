#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "security/crypto_bytes.h"

namespace quorvel::pdf::testing {

inline Bytes fromHex(std::string_view hex) {
    Bytes out;
    auto nibble = [](char c) -> std::uint8_t {
        if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
        return static_cast<std::uint8_t>(c - 'A' + 10);
    };
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
        out.push_back(static_cast<std::uint8_t>(nibble(hex[k]) << 4 | nibble(hex[k + 1])));
    }
    return out;
}

inline std::string toHex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes counting(std::size_t count, std::uint8_t start = 0) {
    Bytes out(count);
    for (std::size_t k = 0; k < count; ++k) {
        out[k] = static_cast<std::uint8_t>(start + k);
    }
    return out;
}

}  // namespace quorvel::pdf::testing
