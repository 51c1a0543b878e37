#include "zip/revision_deflate.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/checksums.h"
#include "zip/deflate.h"
#include "zip/deflate_test_support.h"
#include "zip/inflate.h"
#include "zip/native_inflate_io.h"

namespace quorvel::zip {
namespace {

using testing::randomBytes;
using testing::sampleText;
using testing::zlibInflate;

// Accepts a candidate only when zlib and our decoder both give exactly the new data from the
// whole stream, and counts the calls.
struct Checker {
    std::vector<std::uint8_t> expected;
    int calls = 0;
    bool answer = true;

    DeflateVerifier verifier() {
        return [this](std::span<const std::uint8_t> candidate) {
            ++calls;
            const auto zlib = zlibInflate(candidate, expected.size());
            EXPECT_TRUE(zlib.ok);
            EXPECT_EQ(zlib.consumed, candidate.size());
            EXPECT_TRUE(zlib.bytes == expected) << "zlib decodes other bytes";
            const auto blocks = inflateRawBlocks(candidate, static_cast<std::int64_t>(expected.size()));
            EXPECT_TRUE(blocks.has_value() && blocks->bytes == expected) << "our decoder disagrees";
            return answer && zlib.ok && zlib.bytes == expected;
        };
    }
};

std::optional<std::vector<std::uint8_t>> revise(const std::vector<std::uint8_t>& oldData,
                                                const std::vector<std::uint8_t>& newData, Checker& checker) {
    checker.expected = newData;
    return deflateRawRevision(deflateRaw(oldData), static_cast<std::int64_t>(oldData.size()), newData,
                              checker.verifier());
}

TEST(RevisionDeflateTest, SizeRules) {
    struct Case {
        std::string name;
        std::size_t oldSize;
        std::size_t newSize;
        bool applies;
    };
    const std::vector<Case> cases = {
        {"new data of 65,535 bytes", 65535, 65535, false},
        {"new data of 65,536 bytes", 65536, 65536, true},
        {"old size below half", 69999, 140000, false},
        {"old size exactly half", 70000, 140000, true},
        {"old size above twice plus 64 KiB", 205537, 70000, false},
        {"old size exactly twice plus 64 KiB", 205536, 70000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto oldData = sampleText(c.oldSize, 1);
        auto newData = sampleText(c.newSize, 1);
        newData[newData.size() / 3] ^= 0x55;
        Checker checker;
        const auto result = revise(oldData, newData, checker);
        EXPECT_EQ(result.has_value(), c.applies);
        EXPECT_EQ(checker.calls, c.applies ? 1 : 0);
    }
}

// Letters with copies of earlier snippets from up to 32 KiB back: short blocks whose matches
// reach far back, across any change in front of them.
std::vector<std::uint8_t> farRepeats(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> data;
    data.reserve(n + 64);
    while (data.size() < n) {
        if (data.size() > 40000 && rng() % 8 == 0) {
            const std::size_t distance = 1000 + rng() % 31000;
            const std::size_t length = 20 + rng() % 30;
            for (std::size_t i = 0; i < length; ++i) {
                data.push_back(data[data.size() - distance]);
            }
        } else {
            data.push_back(static_cast<std::uint8_t>('a' + rng() % 16));
        }
    }
    data.resize(n);
    return data;
}

// Every kind of edit, anywhere, gives a stream that zlib and our decoder read as the new data.
TEST(RevisionDeflateTest, EditsAnywhereStayExact) {
    const auto text = sampleText(600000, 2);
    std::vector<std::uint8_t> withRandom = sampleText(100000, 3);
    const auto noise = randomBytes(60000, 4);
    withRandom.insert(withRandom.end(), noise.begin(), noise.end());
    const auto tail = sampleText(300000, 5);
    withRandom.insert(withRandom.end(), tail.begin(), tail.end());
    // Stored blocks far behind the change: the reused tail must not hold them.
    std::vector<std::uint8_t> storedLater = sampleText(300000, 10);
    const auto noise2 = randomBytes(20000, 11);
    storedLater.insert(storedLater.end(), noise2.begin(), noise2.end());
    storedLater.insert(storedLater.end(), text.begin(), text.begin() + 300000);
    const auto repeats = farRepeats(500000, 12);

    using Edit = std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)>;
    auto flip = [](std::size_t at) {
        return Edit([at](std::vector<std::uint8_t> d) {
            d[at] ^= 0x20;
            return d;
        });
    };
    auto insert = [](std::size_t at, std::size_t n) {
        return Edit([at, n](std::vector<std::uint8_t> d) {
            const auto extra = sampleText(n, static_cast<std::uint32_t>(at));
            d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
            return d;
        });
    };
    auto erase = [](std::size_t at, std::size_t n) {
        return Edit([at, n](std::vector<std::uint8_t> d) {
            d.erase(d.begin() + static_cast<std::ptrdiff_t>(at), d.begin() + static_cast<std::ptrdiff_t>(at + n));
            return d;
        });
    };
    auto scramble = [](std::size_t at, std::size_t n) {
        return Edit([at, n](std::vector<std::uint8_t> d) {
            const auto junk = randomBytes(n, static_cast<std::uint32_t>(n));
            std::copy(junk.begin(), junk.end(), d.begin() + static_cast<std::ptrdiff_t>(at));
            return d;
        });
    };
    struct Case {
        std::string name;
        const std::vector<std::uint8_t>* data;
        Edit edit;
    };
    const std::vector<Case> cases = {
        {"identical", &text, [](std::vector<std::uint8_t> d) { return d; }},
        {"first byte", &text, flip(0)},
        {"in the first block", &text, flip(1000)},
        {"middle byte", &text, flip(300000)},
        {"insert in the middle", &text, insert(250000, 3000)},
        {"insert 40 KB early", &text, insert(5000, 40000)},
        {"delete in the middle", &text, erase(250000, 3000)},
        {"delete 100 KB", &text, erase(100000, 100000)},
        {"within the last 32 KiB", &text, flip(590000)},
        {"last byte", &text, flip(599999)},
        {"append", &text, insert(600000, 1000)},
        {"prepend", &text, insert(0, 1000)},
        {"scramble 50 KB", &text, scramble(200000, 50000)},
        {"change before stored blocks", &withRandom, flip(50000)},
        {"change inside stored blocks", &withRandom, flip(130000)},
        {"change after stored blocks", &withRandom, insert(300000, 500)},
        {"flip long before stored blocks", &storedLater, flip(10000)},
        {"insert 1 long before stored blocks", &storedLater, insert(10000, 1)},
        {"insert 2 long before stored blocks", &storedLater, insert(10000, 2)},
        {"insert 3 long before stored blocks", &storedLater, insert(10000, 3)},
        {"far repeats, insert", &repeats, insert(200000, 5)},
        {"far repeats, delete", &repeats, erase(200000, 7)},
        {"far repeats, flip", &repeats, flip(250000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto newData = c.edit(*c.data);
        Checker checker;
        const auto result = revise(*c.data, newData, checker);
        EXPECT_EQ(checker.calls, 1);
        ASSERT_TRUE(result.has_value());
        std::vector<std::uint8_t> buffer(newData.size() + 16);
        EXPECT_TRUE(inflateVerifiedNative(*result, buffer, crc32(newData)));
    }
}

// The old bits before the block of the first change are reused verbatim.
TEST(RevisionDeflateTest, ReusesTheOldBitsBeforeTheChange) {
    const auto oldData = sampleText(800000, 6);
    const auto oldStream = deflateRaw(oldData);
    const auto parsed = inflateRawBlocks(oldStream, static_cast<std::int64_t>(oldData.size()));
    ASSERT_TRUE(parsed.has_value());
    const std::size_t blockCount = parsed->blocks.size() / 3;
    ASSERT_GT(blockCount, 4u);

    struct Case {
        std::string name;
        std::size_t changeAt;  // oldData.size(): no change
    };
    for (const Case& c : {Case{"identical data", oldData.size()}, Case{"change in the middle", 400000}}) {
        SCOPED_TRACE(c.name);
        auto newData = oldData;
        if (c.changeAt < newData.size()) {
            newData[c.changeAt] ^= 1;
        }
        std::size_t j = 0;
        while (j + 1 < blockCount && parsed->blocks[3 * (j + 1) + 1] <= static_cast<std::int64_t>(c.changeAt)) {
            ++j;
        }
        const auto keptBytes = static_cast<std::size_t>(parsed->blocks[3 * j] / 8);
        ASSERT_GT(keptBytes, oldStream.size() / 4);
        Checker checker;
        checker.expected = newData;
        const auto result = deflateRawRevision(oldStream, static_cast<std::int64_t>(oldData.size()), newData,
                                               checker.verifier());
        ASSERT_TRUE(result.has_value());
        ASSERT_GE(result->size(), keptBytes);
        EXPECT_TRUE(std::equal(oldStream.begin(), oldStream.begin() + static_cast<std::ptrdiff_t>(keptBytes),
                               result->begin()));
    }
}

TEST(RevisionDeflateTest, GivesNothingWhenItCannotOrMayNotReuse) {
    const auto oldData = sampleText(200000, 7);
    const auto oldStream = deflateRaw(oldData);
    auto newData = oldData;
    newData[100000] ^= 1;
    const auto oldSize = static_cast<std::int64_t>(oldData.size());

    // A stored block of 65,535 bytes and a final block whose code-length code is incomplete:
    // valid, but not strict.
    std::vector<std::uint8_t> loose = {0x00, 0xFF, 0xFF, 0x00, 0x00};
    loose.insert(loose.end(), oldData.begin(), oldData.begin() + 65535);
    const auto tail = testing::singleDistanceCodeBlock(false);
    loose.insert(loose.end(), tail.begin(), tail.end());
    std::vector<std::uint8_t> looseData(oldData.begin(), oldData.begin() + 65535);
    looseData.insert(looseData.end(), {'a', 'a', 'a', 'a'});
    ASSERT_EQ(inflateRawPrefix(loose, 70000).bytes, looseData);
    auto looseNew = looseData;
    looseNew[10] ^= 1;

    struct Case {
        std::string name;
        std::vector<std::uint8_t> oldStream;
        std::int64_t oldSize;
        std::vector<std::uint8_t> newData;
        bool verifierAnswer;
    };
    const std::vector<Case> cases = {
        {"verifier rejects", oldStream, oldSize, newData, false},
        {"old size wrong", oldStream, oldSize - 1, newData, true},
        {"old stream cut", std::vector<std::uint8_t>(oldStream.begin(), oldStream.end() - 10), oldSize, newData, true},
        {"old stream random", randomBytes(50000, 8), oldSize, newData, true},
        {"old stream not strict", loose, static_cast<std::int64_t>(looseData.size()), looseNew, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Checker checker;
        checker.expected = c.newData;
        checker.answer = c.verifierAnswer;
        EXPECT_FALSE(deflateRawRevision(c.oldStream, c.oldSize, c.newData, checker.verifier()).has_value());
    }
}

TEST(RevisionDeflateTest, CommonPrefixAndSuffix) {
    const auto a = sampleText(1000, 9);
    auto b = a;
    b[37] ^= 1;
    b[990] ^= 1;
    EXPECT_EQ(sameFromStart(a, b, 1000), 37u);
    EXPECT_EQ(sameFromStart(a, b, 20), 20u);
    EXPECT_EQ(sameFromEnd(a, b, 1000), 9u);
    EXPECT_EQ(sameFromEnd(a, b, 5), 5u);
    EXPECT_EQ(sameFromStart(a, a, 1000), 1000u);
    const std::vector<std::uint8_t> shorter(a.begin() + 3, a.end());
    EXPECT_EQ(sameFromEnd(a, shorter, 2000), shorter.size());
}

}  // namespace
}  // namespace quorvel::zip
