#include "zip/inflate.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/deflate_tables.h"
#include "zip/deflate_test_support.h"
#include "zip/errors.h"

namespace quorvel::zip {
namespace {

using testing::BitWriter;
using testing::bytesOf;
using testing::randomBytes;
using testing::sampleText;
using testing::singleDistanceCodeBlock;
using testing::zlibDeflateRaw;

namespace dt = deflate_tables;

// Appends a fixed-Huffman match (RFC 1951 length and distance codes with their extra bits).
void fixedMatch(BitWriter& w, unsigned length, unsigned distance) {
    unsigned lc = 0;
    while (lc + 1 < dt::kLengthCodes && dt::kLengthBase[lc + 1] <= length) {
        ++lc;
    }
    w.fixedSymbol(257 + lc).bits(length - dt::kLengthBase[lc], dt::kLengthExtra[lc]);
    unsigned dc = 0;
    while (dc + 1 < dt::kDistanceCodes && dt::kDistanceBase[dc + 1] <= distance) {
        ++dc;
    }
    w.fixedDistance(dc).bits(distance - dt::kDistanceBase[dc], dt::kDistanceExtra[dc]);
}

BitWriter fixedBlock(bool final = true) {
    BitWriter w;
    w.bits(final ? 1 : 0, 1).bits(1, 2);
    return w;
}

std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

TEST(InflateTest, SmallestStreams) {
    const InflatedData empty = inflateRawPrefix(std::vector<std::uint8_t>{0x03, 0x00}, 100);
    EXPECT_TRUE(empty.bytes.empty());
    EXPECT_EQ(empty.consumed, 2u);

    EXPECT_EQ(errorOf([] { inflateRawPrefix(std::vector<std::uint8_t>{}, 100); }),
              "ZipFormatException: truncated DEFLATE stream");
}

TEST(InflateTest, StreamIsAPrefixOfItsInput) {
    const auto content = sampleText(5000, 1);
    auto stream = zlibDeflateRaw(content, 6);
    const std::size_t length = stream.size();
    stream.insert(stream.begin(), {0xAA, 0xBB, 0xCC});  // bytes before `start`
    stream.insert(stream.end(), {0x01, 0x02, 0x03, 0x04});
    const InflatedData result = inflateRawPrefix(stream, 100000, 3);
    EXPECT_EQ(result.bytes, content);
    EXPECT_EQ(result.consumed, length);
}

TEST(InflateTest, ArgumentChecks) {
    const std::vector<std::uint8_t> stream = {0x03, 0x00};
    EXPECT_THROW(inflateRawPrefix(stream, -1), std::invalid_argument);
    EXPECT_THROW(inflateRawPrefix(stream, 10, 3), std::out_of_range);
    EXPECT_THROW(inflateRawPrefixInto(stream, std::vector<std::uint8_t>(9), 10), std::invalid_argument);
    EXPECT_THROW(inflateRawPrefixInto(stream, std::vector<std::uint8_t>(9), -1), std::invalid_argument);
}

// zlib's output at every level and strategy, for inputs that take both the hot and the careful
// loop, must decode to the same bytes and the whole stream.
TEST(InflateTest, DecodesZlibOutputAtEveryLevel) {
    struct Input {
        std::string name;
        std::vector<std::uint8_t> data;
    };
    const std::vector<Input> inputs = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"short text", bytesOf("hello hello hello hello")},
        {"text 300 KB", sampleText(300000, 2)},
        {"random 70 KB", randomBytes(70000, 3)},
        {"one byte repeated", std::vector<std::uint8_t>(100000, 0x20)},
    };
    const std::vector<std::pair<std::string, int>> strategies = {
        {"default", Z_DEFAULT_STRATEGY}, {"filtered", Z_FILTERED}, {"huffman only", Z_HUFFMAN_ONLY},
        {"rle", Z_RLE}, {"fixed", Z_FIXED}};
    for (const auto& input : inputs) {
        for (int level = 0; level <= 9; ++level) {
            for (const auto& [strategyName, strategy] : strategies) {
                SCOPED_TRACE(input.name + ", level " + std::to_string(level) + ", " + strategyName);
                const auto stream = zlibDeflateRaw(input.data, level, strategy);
                const InflatedData result = inflateRawPrefix(stream, static_cast<std::int64_t>(input.data.size()));
                EXPECT_EQ(result.bytes, input.data);
                EXPECT_EQ(result.consumed, stream.size());
            }
        }
        SCOPED_TRACE(input.name + ", into");
        const auto stream = zlibDeflateRaw(input.data, 6);
        const auto size = static_cast<std::int64_t>(input.data.size());
        EXPECT_EQ(inflateRawPrefixInto(stream, std::vector<std::uint8_t>(input.data.size() + 16), size).bytes,
                  input.data);
    }
}

// The cap holds exactly, wherever the output passes it: careful loop, hot loop, exact buffers.
TEST(InflateTest, OutputCapIsExact) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> content;
        std::optional<std::int64_t> sizeHint;
    };
    const auto large = sampleText(1 << 20, 4);
    const std::vector<Case> cases = {
        {"small, careful loop", bytesOf(std::string(100, 'a')), std::nullopt},
        {"large, hot loop", large, std::nullopt},
        {"large, exact buffer from hint", large, static_cast<std::int64_t>(large.size())},
        {"large, small hint", large, 10},
        {"runs of one byte", std::vector<std::uint8_t>(200000, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stream = zlibDeflateRaw(c.content, 9);
        const auto size = static_cast<std::int64_t>(c.content.size());
        EXPECT_EQ(inflateRawPrefix(stream, size, 0, c.sizeHint).bytes, c.content);
        EXPECT_EQ(errorOf([&] { inflateRawPrefix(stream, size - 1, 0, c.sizeHint); }),
                  "ZipLimitException(stream inflates past " + std::to_string(size - 1) + " bytes)");
        EXPECT_EQ(errorOf([&] { inflateRawPrefixInto(stream, std::vector<std::uint8_t>(c.content.size() - 1), size - 1); }),
                  "ZipLimitException(stream inflates past " + std::to_string(size - 1) + " bytes)");
    }
}

TEST(InflateTest, BombIsRefusedWithBoundedOutput) {
    const std::vector<std::uint8_t> zeros(64 << 20, 0);
    const auto bomb = zlibDeflateRaw(zeros, 9);
    ASSERT_LT(bomb.size(), 100000u);
    EXPECT_EQ(errorOf([&] { inflateRawPrefix(bomb, 1 << 20, 0, std::int64_t{64} << 20); }),
              "ZipLimitException(stream inflates past 1048576 bytes)");
}

struct BadStream {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string message;
};

std::vector<BadStream> badStreams() {
    std::vector<BadStream> cases;
    const std::vector<std::uint8_t> padding(16, 0);
    auto padded = [&](BitWriter w) {
        auto bytes = w.align().bytes();
        bytes.insert(bytes.end(), padding.begin(), padding.end());
        return bytes;
    };
    const std::string corrupt = "ZipFormatException: corrupt DEFLATE stream: ";
    const std::string truncated = "ZipFormatException: truncated DEFLATE stream";

    cases.push_back({"reserved block type", {0x07, 0x00}, corrupt + "reserved block type"});
    {
        BitWriter w;
        w.bits(1, 1).bits(0, 2).align().bits(5, 16).bits(0, 16).bits('x', 8);
        cases.push_back({"stored length check", w.bytes(), corrupt + "stored length check"});
    }
    {
        BitWriter w;
        w.bits(1, 1).bits(0, 2).align().bits(5, 16).bits(0xFFFA, 16).bits('x', 8).bits('y', 8);
        cases.push_back({"stored block shorter than LEN", w.bytes(), truncated});
    }
    {
        BitWriter w;
        w.bits(1, 1).bits(2, 2).bits(30, 5).bits(0, 5).bits(0, 4);
        cases.push_back({"287 literal/length codes", padded(w), corrupt + "too many codes"});
    }
    {
        BitWriter w;
        w.bits(1, 1).bits(2, 2).bits(0, 5).bits(30, 5).bits(0, 4);
        cases.push_back({"31 distance codes", padded(w), corrupt + "too many codes"});
    }
    // Code-length code with lengths for 16, 17, 18, 0 (HCLEN 4).
    auto dynamicHeader = [](unsigned hlit, unsigned len16, unsigned len17, unsigned len18, unsigned len0) {
        BitWriter w;
        w.bits(1, 1).bits(2, 2).bits(hlit, 5).bits(0, 5).bits(0, 4);
        w.bits(len16, 3).bits(len17, 3).bits(len18, 3).bits(len0, 3);
        return w;
    };
    {
        // Canonical codes: 0 -> "0", 16 -> "1".
        BitWriter w = dynamicHeader(0, 1, 0, 0, 1);
        w.code(1, 1);
        cases.push_back({"repeat first", padded(w), corrupt + "repeat with no previous length"});
    }
    {
        // 0 -> "0", 18 -> "1"; 258 lengths in all, two runs of 138 zeros are too many.
        BitWriter w = dynamicHeader(0, 0, 0, 1, 1);
        w.code(1, 1).bits(127, 7).code(1, 1).bits(127, 7);
        cases.push_back({"repeat past the count", padded(w), corrupt + "too many lengths"});
    }
    {
        // 138 + 120 zeros: every length is zero, the end-of-block code included.
        BitWriter w = dynamicHeader(0, 0, 0, 1, 1);
        w.code(1, 1).bits(127, 7).code(1, 1).bits(109, 7);
        cases.push_back({"no end-of-block code", padded(w), corrupt + "no end-of-block code"});
    }
    cases.push_back({"over-subscribed", padded(dynamicHeader(0, 1, 1, 1, 0)), corrupt + "over-subscribed Huffman code"});
    {
        BitWriter w = fixedBlock();
        w.fixedSymbol('a').fixedSymbol(286);
        cases.push_back({"literal/length symbol 286", padded(w), corrupt + "invalid Huffman code"});
    }
    {
        BitWriter w = fixedBlock();
        w.fixedSymbol('a').fixedSymbol(257).fixedDistance(30);
        cases.push_back({"distance symbol 30", padded(w), corrupt + "bad distance symbol"});
    }
    {
        BitWriter w = fixedBlock();
        w.fixedSymbol('a');
        fixedMatch(w, 3, 2);
        cases.push_back({"distance before the start", padded(w), corrupt + "distance too far back"});
    }
    {
        BitWriter w = fixedBlock();
        w.fixedSymbol('a').fixedSymbol('b');
        cases.push_back({"no end of block", w.bytes(), truncated});
    }
    {
        BitWriter w;
        w.bits(1, 1).bits(2, 2).bits(0, 5);
        cases.push_back({"dynamic header cut", w.bytes(), truncated});
    }
    {
        BitWriter w = fixedBlock(false);
        w.fixedSymbol(256);
        cases.push_back({"no final block", w.bytes(), truncated});
    }
    return cases;
}

TEST(InflateTest, MalformedStreamsReportTheirReason) {
    for (const auto& c : badStreams()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { inflateRawPrefix(c.bytes, 100000); }), c.message);
        EXPECT_FALSE(inflateRawBlocks(c.bytes, 1).has_value());
    }
}

// A corrupt distance code is found alike early in a large stream (hot loop) and in its last
// bytes (careful loop).
TEST(InflateTest, BadDistanceInBothLoops) {
    auto build = [](bool early) {
        BitWriter w = fixedBlock();
        w.fixedSymbol('a');
        if (early) {
            w.fixedSymbol(257).fixedDistance(31);
        }
        for (int i = 0; i < 3000; ++i) {
            w.fixedSymbol('b');
        }
        if (!early) {
            w.fixedSymbol(257).fixedDistance(31);
        }
        w.fixedSymbol(256);
        return w.align().bytes();
    };
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "early" : "late");
        EXPECT_EQ(errorOf([&] { inflateRawPrefix(build(early), 100000); }),
                  "ZipFormatException: corrupt DEFLATE stream: bad distance symbol");
    }
}

// Short distances are copied with word tricks in the hot loop and byte by byte in the careful
// loop; both must repeat the pattern exactly.
TEST(InflateTest, OverlappingMatchesInBothLoops) {
    for (unsigned distance = 1; distance <= 17; ++distance) {
        SCOPED_TRACE("distance " + std::to_string(distance));
        std::vector<std::uint8_t> expected;
        BitWriter careful = fixedBlock();
        for (unsigned i = 0; i < distance; ++i) {
            expected.push_back(static_cast<std::uint8_t>('A' + i));
            careful.fixedSymbol('A' + i);
        }
        BitWriter hot = careful;
        const unsigned length = distance + 258 < 266 ? 258 : 200;
        for (unsigned i = 0; i < length; ++i) {
            expected.push_back(expected[expected.size() - distance]);
        }
        fixedMatch(careful, length, distance);
        careful.fixedSymbol(256);
        // Less than 266 bytes into an exact buffer: the hot loop never runs.
        EXPECT_EQ(inflateRawPrefixInto(careful.align().bytes(), std::vector<std::uint8_t>(expected.size()),
                                       static_cast<std::int64_t>(expected.size()))
                      .bytes,
                  expected);

        // Further matches and trailing literals keep the hot loop going.
        fixedMatch(hot, length, distance);
        for (const unsigned more : {258u, 3u, 9u, 17u, 100u}) {
            fixedMatch(hot, more, distance);
            for (unsigned i = 0; i < more; ++i) {
                expected.push_back(expected[expected.size() - distance]);
            }
        }
        for (int i = 0; i < 20; ++i) {
            hot.fixedSymbol('z');
            expected.push_back('z');
        }
        hot.fixedSymbol(256);
        EXPECT_EQ(inflateRawPrefix(hot.align().bytes(), 100000).bytes, expected);
    }
}

TEST(InflateBlocksTest, StrictnessOfHuffmanCodes) {
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete code-length code" : "incomplete code-length code");
        const auto stream = singleDistanceCodeBlock(complete);
        EXPECT_EQ(inflateRawPrefix(stream, 100).bytes, bytesOf("aaaa"));
        const auto blocks = inflateRawBlocks(stream, 4);
        ASSERT_TRUE(blocks.has_value());
        EXPECT_EQ(blocks->strict, complete);
        EXPECT_EQ(blocks->matches, (std::vector<std::uint32_t>{1, 1 | (3u << 16)}));
    }
}

TEST(InflateBlocksTest, RecordsBlocksAndMatches) {
    const auto content = sampleText(200000, 7);
    const auto stream = zlibDeflateRaw(content, 6);
    const auto blocks = inflateRawBlocks(stream, static_cast<std::int64_t>(content.size()));
    ASSERT_TRUE(blocks.has_value());
    EXPECT_EQ(blocks->bytes, content);
    EXPECT_TRUE(blocks->strict);
    ASSERT_GE(blocks->blocks.size(), 6u);
    ASSERT_EQ(blocks->blocks.size() % 3, 0u);
    EXPECT_EQ(blocks->blocks[0], 0);
    EXPECT_EQ(blocks->blocks[1], 0);
    for (std::size_t b = 0; b < blocks->blocks.size(); b += 3) {
        EXPECT_GE(blocks->blocks[b + 2], 0);
        EXPECT_LE(blocks->blocks[b + 2], 2);
        if (b > 0) {
            EXPECT_GT(blocks->blocks[b], blocks->blocks[b - 3]);
            EXPECT_GE(blocks->blocks[b + 1], blocks->blocks[b - 2]);
        }
    }
    EXPECT_GT(blocks->endBit, static_cast<std::int64_t>(stream.size() - 1) * 8);
    EXPECT_LE(blocks->endBit, static_cast<std::int64_t>(stream.size()) * 8);

    // Every logged match repeats earlier bytes, and matches come in output order.
    ASSERT_FALSE(blocks->matches.empty());
    std::uint32_t previousEnd = 0;
    for (std::size_t i = 0; i < blocks->matches.size(); i += 2) {
        const std::uint32_t at = blocks->matches[i];
        const std::uint32_t distance = blocks->matches[i + 1] & 0xFFFF;
        const std::uint32_t length = blocks->matches[i + 1] >> 16;
        ASSERT_GE(at, previousEnd);
        ASSERT_LE(distance, at);
        for (std::uint32_t k = 0; k < length; ++k) {
            ASSERT_EQ(content[at + k], content[at + k - distance]) << "match at " << at;
        }
        previousEnd = at + length;
    }
}

TEST(InflateBlocksTest, RejectsAnythingButTheExactWholeStream) {
    const auto content = sampleText(50000, 8);
    const auto stream = zlibDeflateRaw(content, 6);
    const auto size = static_cast<std::int64_t>(content.size());
    ASSERT_TRUE(inflateRawBlocks(stream, size).has_value());

    auto longer = stream;
    longer.push_back(0);
    const std::vector<std::uint8_t> cut(stream.begin(), stream.end() - 1);
    EXPECT_FALSE(inflateRawBlocks(longer, size).has_value());
    EXPECT_FALSE(inflateRawBlocks(cut, size).has_value());
    EXPECT_FALSE(inflateRawBlocks(stream, size - 1).has_value());
    EXPECT_FALSE(inflateRawBlocks(stream, size + 1).has_value());
    EXPECT_FALSE(inflateRawBlocks(stream, -1).has_value());
}

}  // namespace
}  // namespace quorvel::zip
