#include "zip/checksums.h"

#include <array>
#include <bit>
#include <cstring>

namespace quorvel::zip {
namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;
constexpr int kSliceTables = 16;
// Below this many bytes the slicing setup does not pay off.
constexpr std::size_t kSlicingThreshold = 64;
constexpr std::uint32_t kAdlerModulus = 65521;
// Bytes summed between two modulo reductions; well below the overflow bound of 5552.
constexpr std::size_t kAdlerChunk = 3800;

using CrcTables = std::array<std::array<std::uint32_t, 256>, kSliceTables>;

CrcTables buildTables() {
    CrcTables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? (c >> 1) ^ kCrcPolynomial : c >> 1;
        }
        t[0][i] = c;
    }
    for (int k = 1; k < kSliceTables; ++k) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t previous = t[static_cast<std::size_t>(k - 1)][i];
            t[static_cast<std::size_t>(k)][i] = t[0][previous & 0xFFu] ^ (previous >> 8);
        }
    }
    return t;
}

const CrcTables& tables() {
    static const CrcTables built = buildTables();
    return built;
}

std::uint32_t loadLittleEndian32(const std::uint8_t* p) {
    std::uint32_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

}  // namespace

std::uint32_t crc32Register(std::span<const std::uint8_t> data, std::uint32_t reg, std::size_t count) {
    const CrcTables& t = tables();
    const auto& t0 = t[0];
    const std::uint8_t* p = data.data();
    std::size_t n = count < data.size() ? count : data.size();

    if constexpr (std::endian::native == std::endian::little) {
        if (n >= kSlicingThreshold) {
            while ((reinterpret_cast<std::uintptr_t>(p) & 3u) != 0) {
                reg = t0[(reg ^ *p++) & 0xFFu] ^ (reg >> 8);
                --n;
            }
            while (n >= 16) {
                const std::uint32_t w0 = loadLittleEndian32(p) ^ reg;
                const std::uint32_t w1 = loadLittleEndian32(p + 4);
                const std::uint32_t w2 = loadLittleEndian32(p + 8);
                const std::uint32_t w3 = loadLittleEndian32(p + 12);
                reg = t[15][w0 & 0xFFu] ^ t[14][(w0 >> 8) & 0xFFu] ^ t[13][(w0 >> 16) & 0xFFu] ^ t[12][w0 >> 24] ^
                      t[11][w1 & 0xFFu] ^ t[10][(w1 >> 8) & 0xFFu] ^ t[9][(w1 >> 16) & 0xFFu] ^ t[8][w1 >> 24] ^
                      t[7][w2 & 0xFFu] ^ t[6][(w2 >> 8) & 0xFFu] ^ t[5][(w2 >> 16) & 0xFFu] ^ t[4][w2 >> 24] ^
                      t[3][w3 & 0xFFu] ^ t[2][(w3 >> 8) & 0xFFu] ^ t[1][(w3 >> 16) & 0xFFu] ^ t[0][w3 >> 24];
                p += 16;
                n -= 16;
            }
        }
    }
    while (n > 0) {
        reg = t0[(reg ^ *p++) & 0xFFu] ^ (reg >> 8);
        --n;
    }
    return reg;
}

std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
    return ~crc32Register(data, ~crc, data.size());
}

std::uint32_t crc32(std::string_view data, std::uint32_t crc) {
    return crc32(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), crc);
}

std::uint32_t crc32Byte(std::uint32_t reg, std::uint8_t byte) {
    return tables()[0][(reg ^ byte) & 0xFFu] ^ (reg >> 8);
}

std::uint32_t adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t end = pos + kAdlerChunk < data.size() ? pos + kAdlerChunk : data.size();
        for (; pos < end; ++pos) {
            a += data[pos];
            b += a;
        }
        a %= kAdlerModulus;
        b %= kAdlerModulus;
    }
    return (b << 16) | a;
}

std::uint32_t adler32(std::string_view data) {
    return adler32(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

}  // namespace quorvel::zip
