#include "core/text/script_direction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::text {
namespace {

TEST(ScriptDirectionTest, FirstStrongCodePointDecides) {
    struct Row {
        const char* name;
        std::string text;
        std::optional<TextDirection> expected;
    };
    const std::vector<Row> rows = {
        {"empty", "", std::nullopt},
        {"digits, blanks and punctuation", "12, 3.4 - (5)!", std::nullopt},
        {"Latin", "Hello", TextDirection::ltr},
        {"number then Hebrew", "2024 שלום", TextDirection::rtl},
        {"Arabic-Indic digit then Latin", "١ abc", TextDirection::ltr},
        {"Arabic", "مرحبا", TextDirection::rtl},
        {"Arabic number sign is neutral", "\u0600abc", TextDirection::ltr},
        {"Eastern Arabic digits then Arabic", "۱۲ سلام", TextDirection::rtl},
        {"emoji then Latin", "😀👍🏽 ok", TextDirection::ltr},
        {"emoji only", "😀🎉", std::nullopt},
        {"Chinese", "你好", TextDirection::ltr},
        {"Japanese kana", "かな", TextDirection::ltr},
        {"Korean", "안녕", TextDirection::ltr},
        {"Devanagari", "नमस्ते", TextDirection::ltr},
        {"full-width Latin only", "ＡＢＣ", std::nullopt},
        {"multiplication and division signs", "×÷", std::nullopt},
        {"Latin-1 letter", "é", TextDirection::ltr},
        {"Greek", "Ωμέγα", TextDirection::ltr},
        {"Cyrillic", "Привет", TextDirection::ltr},
        {"Hebrew presentation form", "\uFB2A", TextDirection::rtl},
        {"Arabic presentation form", "\uFEFB", TextDirection::rtl},
        {"general punctuation then Arabic", "\u201C\u2014مرحبا", TextDirection::rtl},
        {"Syriac", "ܫܠܡܐ", TextDirection::rtl},
        {"Phoenician beyond the BMP", "\U00010900", TextDirection::rtl},
        {"Adlam beyond the BMP", "\U0001E900", TextDirection::rtl},
        {"Gothic beyond the BMP", "\U00010330", TextDirection::ltr},
        {"private use is neutral", "\uE000abc", TextDirection::ltr},
        {"mixed Hebrew first", "שלום hello", TextDirection::rtl},
        {"mixed Latin first", "hello שלום", TextDirection::ltr},
        {"malformed bytes are neutral", "\xff\xfe", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScriptDirection::of(std::string_view(row.text)), row.expected);
    }
}

TEST(ScriptDirectionTest, LoneSurrogatesAreNeutral) {
    const std::u16string text = {0xD800, u'a'};
    EXPECT_EQ(ScriptDirection::of(std::u16string_view(text)), TextDirection::ltr);
    const std::u16string lowOnly = {0xDC00};
    EXPECT_EQ(ScriptDirection::of(std::u16string_view(lowOnly)), std::nullopt);
}

TEST(ScriptDirectionTest, ResolveFallsBackOnlyWithoutStrongCharacters) {
    EXPECT_EQ(ScriptDirection::resolve(std::string_view("")), TextDirection::ltr);
    EXPECT_EQ(ScriptDirection::resolve(std::string_view("123"), TextDirection::rtl), TextDirection::rtl);
    EXPECT_EQ(ScriptDirection::resolve(std::string_view("abc"), TextDirection::rtl), TextDirection::ltr);
    EXPECT_EQ(ScriptDirection::resolve(std::string_view("שלום")), TextDirection::rtl);
    EXPECT_EQ(toString(TextDirection::rtl), "TextDirection.rtl");
}

TEST(ScriptDirectionTest, LongNeutralPrefixStillDecides) {
    std::string text(1'000'000, ' ');
    text += "مرحبا";
    EXPECT_EQ(ScriptDirection::of(std::string_view(text)), TextDirection::rtl);
}

}  // namespace
}  // namespace quorvel::text
