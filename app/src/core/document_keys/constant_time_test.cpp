#include "core/document_keys/constant_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(ConstantTimeTest, BytesAreEqualOnlyWithTheSameLengthAndContent) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> a, b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"both empty", {}, {}, true},
        {"empty and not", {}, {0}, false},
        {"one the start of the other", {1, 2, 3}, {1, 2, 3, 4}, false},
        {"same", {1, 2, 3, 255}, {1, 2, 3, 255}, true},
        {"first differs", {0, 2, 3}, {1, 2, 3}, false},
        {"last differs", {1, 2, 3}, {1, 2, 4}, false},
        {"high bit differs", {0x80}, {0x00}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConstantTime::bytesEqual(c.a, c.b), c.equal) << c.name;
        EXPECT_EQ(ConstantTime::bytesEqual(c.b, c.a), c.equal) << c.name << " (swapped)";
    }
}

TEST(ConstantTimeTest, TextsCompareEveryBitOfEveryCodeUnit) {
    struct Case {
        const char* name;
        std::u16string a, b;
        bool equal;
    };
    // U+0141 shares its low byte with U+0041: a comparison of 8 bits would call them equal.
    const std::vector<Case> cases = {
        {"both empty", u"", u"", true},
        {"A and L with stroke", u"A", u"\u0141", false},
        {"same", u"fingerprint \u00E9\U0001F600", u"fingerprint \u00E9\U0001F600", true},
        {"one the start of the other", u"abc", u"abcd", false},
        {"last unit differs", u"abc", u"abd", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConstantTime::stringsEqual(c.a, c.b), c.equal) << c.name;
    }
}

TEST(ConstantTimeTest, Utf8TextsGiveTheSameAnswers) {
    EXPECT_FALSE(ConstantTime::stringsEqual(std::string_view("A"), std::string_view("\xC5\x81")));
    EXPECT_TRUE(ConstantTime::stringsEqual(std::string_view(""), std::string_view("")));
    EXPECT_TRUE(ConstantTime::stringsEqual(std::string_view("r\xC3\xA9sum\xC3\xA9"), std::string_view("r\xC3\xA9sum\xC3\xA9")));
    EXPECT_FALSE(ConstantTime::stringsEqual(std::string_view("abc"), std::string_view("abcd")));
}

}  // namespace
}  // namespace quorvel
