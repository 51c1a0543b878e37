#include "zip/lenient_inflate.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/deflate_test_support.h"
#include "zip/errors.h"

namespace quorvel::zip {
namespace {

using testing::sampleText;
using testing::zlibDeflateRaw;

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

TEST(LenientInflateTest, EmptyData) {
    EXPECT_TRUE(inflateLenient({}, 100).empty());
    LenientInflateSession session({});
    EXPECT_TRUE(session.ensure(0));
    EXPECT_FALSE(session.ensure(1));
    EXPECT_EQ(session.available(), 0u);
    EXPECT_TRUE(session.finish().empty());
}

// Each framing is found at its start offset, by the one-shot call and by a session.
TEST(LenientInflateTest, FindsTheStreamBehindAnyHeader) {
    const auto content = sampleText(20000, 1);
    const auto raw = zlibDeflateRaw(content, 6);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> data;
    };
    const std::vector<Case> cases = {
        {"raw DEFLATE", raw},
        {"zlib header", zlibDeflateRaw(content, 6, Z_DEFAULT_STRATEGY, 15)},
        {"preset dictionary identifier", concat({0x78, 0xBB, 1, 2, 3, 4}, raw)},
        {"header check fails", concat({0x78, 0x9D}, raw)},
        {"no header, no trailer, bytes after", concat(raw, {0xDE, 0xAD})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inflateLenient(c.data, 1 << 20), content);
        LenientInflateSession session(c.data);
        EXPECT_EQ(session.finish(), content);
    }
}

TEST(LenientInflateTest, FailsWithTheFirstProblemWhenNothingDecodes) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> data;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Offset 0 has a reserved block type; offset 2 is cut short.
        {"first problem wins", {0x07, 0x00, 0x03}, "ZipFormatException: corrupt Flate stream: reserved block type"},
        {"one byte, tried at 0 only", {0x03}, "ZipFormatException: corrupt Flate stream: truncated"},
        {"zlib header and nothing else", {0x78, 0x9C}, "ZipFormatException: corrupt Flate stream: empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { inflateLenient(c.data, 100); }), c.message);
        LenientInflateSession session(c.data);
        EXPECT_FALSE(session.ensure(1));
        EXPECT_EQ(session.available(), 0u);
        EXPECT_EQ(errorOf([&] { session.finish(); }), c.message);
    }
}

TEST(LenientInflateTest, KeepsWhatCameBeforeTheDamage) {
    const auto content = sampleText(300000, 2);
    const auto raw = zlibDeflateRaw(content, 6);
    const std::vector<std::uint8_t> cut(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(raw.size() / 2));

    const auto kept = inflateLenient(cut, 1 << 20);
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), content.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), content.begin()));

    LenientInflateSession session(cut);
    EXPECT_FALSE(session.ensure(static_cast<std::int64_t>(content.size())));
    EXPECT_EQ(session.available(), kept.size());
    EXPECT_FALSE(session.ensure(static_cast<std::int64_t>(kept.size()) + 1));
    EXPECT_EQ(session.finish(), kept);
}

TEST(LenientInflateTest, OutputCap) {
    const auto content = sampleText(100000, 3);
    const auto raw = zlibDeflateRaw(content, 6);
    EXPECT_EQ(inflateLenient(raw, 100000), content);
    EXPECT_EQ(errorOf([&] { inflateLenient(raw, 99999); }),
              "ZipLimitException(stream inflates to more than 99999 bytes)");
}

TEST(LenientInflateSessionTest, DecodesOnlyAsFarAsAsked) {
    const auto content = sampleText(4 << 20, 4);
    LenientInflateSession session(zlibDeflateRaw(content, 6, Z_DEFAULT_STRATEGY, 15));
    ASSERT_TRUE(session.ensure(12));
    EXPECT_GE(session.available(), 12u);
    EXPECT_LT(session.available(), content.size() / 4);
    EXPECT_TRUE(std::equal(session.prefix().begin(), session.prefix().end(), content.begin()));

    ASSERT_TRUE(session.ensure(1 << 20));
    EXPECT_GE(session.available(), std::size_t{1} << 20);
    EXPECT_LT(session.available(), content.size());
    EXPECT_TRUE(std::equal(session.prefix().begin(), session.prefix().end(), content.begin()));

    EXPECT_EQ(session.finish(), content);
    EXPECT_TRUE(session.ensure(static_cast<std::int64_t>(content.size())));
    EXPECT_FALSE(session.ensure(static_cast<std::int64_t>(content.size()) + 1));
}

// A session paused inside a dynamic block keeps its own table while another session on the same
// thread decodes other dynamic blocks.
TEST(LenientInflateSessionTest, InterleavedSessionsKeepTheirTables) {
    const auto first = sampleText(1 << 20, 5);
    const auto second = testing::randomBytes(1 << 16, 6);
    auto secondText = sampleText(1 << 19, 7);
    secondText.insert(secondText.end(), second.begin(), second.end());
    LenientInflateSession a(zlibDeflateRaw(first, 9));
    LenientInflateSession b(zlibDeflateRaw(secondText, 1));
    ASSERT_TRUE(a.ensure(100001));
    ASSERT_TRUE(b.ensure(300001));
    ASSERT_TRUE(a.ensure(500001));
    EXPECT_EQ(b.finish(), secondText);
    EXPECT_EQ(a.finish(), first);
}

}  // namespace
}  // namespace quorvel::zip
