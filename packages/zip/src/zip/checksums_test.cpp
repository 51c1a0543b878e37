#include "zip/checksums.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

namespace quorvel::zip {
namespace {

std::vector<std::uint8_t> randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(rng());
    }
    return bytes;
}

std::uint32_t zlibCrc(std::span<const std::uint8_t> data) {
    return static_cast<std::uint32_t>(::crc32(0, data.data(), static_cast<uInt>(data.size())));
}

std::uint32_t zlibAdler(std::span<const std::uint8_t> data) {
    return static_cast<std::uint32_t>(::adler32(1, data.data(), static_cast<uInt>(data.size())));
}

TEST(ChecksumsTest, KnownValues) {
    EXPECT_EQ(crc32(std::string_view()), 0u);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(adler32(std::string_view()), 1u);
    EXPECT_EQ(adler32("Wikipedia"), 0x11E60398u);
}

// Both the byte-wise path (below 64 bytes) and the slicing path (from 64 up) must agree with
// zlib, whatever the length, the alignment in memory and the split of the data.
TEST(ChecksumsTest, Crc32MatchesZlibForEveryLengthAndAlignment) {
    const auto buffer = randomBytes(4096 + 16, 7);
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 63u, 64u, 65u, 79u, 80u, 127u, 1000u, 4096u}) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE("length " + std::to_string(length) + " offset " + std::to_string(offset));
            const std::span<const std::uint8_t> data(buffer.data() + offset, length);
            EXPECT_EQ(crc32(data), zlibCrc(data));
        }
    }
}

TEST(ChecksumsTest, Crc32ContinuesAcrossAnySplit) {
    const auto data = randomBytes(300, 11);
    const std::uint32_t whole = crc32(data);
    for (std::size_t split = 0; split <= data.size(); split += 7) {
        SCOPED_TRACE("split " + std::to_string(split));
        const std::span<const std::uint8_t> all(data);
        EXPECT_EQ(crc32(all.subspan(split), crc32(all.first(split))), whole);
    }
}

TEST(ChecksumsTest, RegisterUpdateIsTheUninvertedCrc) {
    const auto data = randomBytes(200, 3);
    const std::uint32_t crc = 0x12345678u;
    EXPECT_EQ(crc32(data, crc), ~crc32Register(data, ~crc, data.size()));
    // Only the first count bytes are taken.
    EXPECT_EQ(~crc32Register(data, 0xFFFFFFFFu, 70), crc32(std::span(data).first(70)));

    std::uint32_t reg = 0xFFFFFFFFu;
    for (const std::uint8_t b : data) {
        reg = crc32Byte(reg, b);
    }
    EXPECT_EQ(~reg, crc32(data));
}

TEST(ChecksumsTest, Adler32MatchesZlibAcrossChunkBoundaries) {
    // All 0xFF bytes drive both sums as high as they go between two reductions.
    std::vector<std::uint8_t> ones(20000, 0xFF);
    const auto noise = randomBytes(20000, 5);
    for (std::size_t length : {1u, 3799u, 3800u, 3801u, 7600u, 20000u}) {
        SCOPED_TRACE("length " + std::to_string(length));
        EXPECT_EQ(adler32(std::span(ones).first(length)), zlibAdler(std::span(ones).first(length)));
        EXPECT_EQ(adler32(std::span(noise).first(length)), zlibAdler(std::span(noise).first(length)));
    }
}

}  // namespace
}  // namespace quorvel::zip
