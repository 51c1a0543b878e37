#include "core/text/external_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regex/utf16.h"

namespace quorvel::text {
namespace {

TEST(ExternalRequestTest, CleansControlsMarksAndWhiteSpace) {
    struct Row {
        const char* name;
        std::string request;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"plain", "Summarise this contract", "Summarise this contract"},
        {"only controls, marks and blanks", "\u200E\u200F \t\u202E\u2066\u0007 \uFEFF", std::nullopt},
        {"tabs and line breaks become single blanks", "first\tsecond\r\nthird\n\n", "first second third"},
        {"trimmed", "   padded  ", "padded"},
        {"C1 controls dropped", "a\u0085b\u009Fc", "abc"},
        {"Arabic letter mark dropped", "\u061Cمرحبا", "مرحبا"},
        {"zero-width space between words", "two\u200Bwords", "twowords"},
        {"removal then collapse", "a \u200B b", "a b"},
        {"no-break and ideographic spaces collapse", "a\u00A0\u3000b", "a b"},
        {"directional override stripped", "\u202Eevil\u202C", "evil"},
        {"empty", "", std::nullopt},
        {"zero-width joiner kept inside an emoji", "👩\u200D💻", "👩\u200D💻"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cleanExternalRequest(std::string_view(row.request)), row.expected);
    }
    EXPECT_EQ(cleanExternalRequest(std::nullopt), std::nullopt);
}

TEST(ExternalRequestTest, CutsToFiveHundredGraphemeClusters) {
    std::string emoji;
    for (int i = 0; i < 501; ++i) {
        emoji += "👍🏽";  // four UTF-16 units, one cluster
    }
    const auto cut = cleanExternalRequest(std::string_view(emoji));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(regex::utf16Length(*cut), 500u * 4u);

    std::string exact;
    for (int i = 0; i < 500; ++i) {
        exact += "é";
    }
    EXPECT_EQ(cleanExternalRequest(std::string_view(exact)), exact);
}

TEST(ExternalRequestTest, CutTrimsTheEndAgain) {
    std::string text(499, 'x');
    text += " tail";
    const auto cut = cleanExternalRequest(std::string_view(text));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(*cut, std::string(499, 'x'));
}

TEST(ExternalRequestTest, VeryLongRequestIsBounded) {
    const std::string huge(2'000'000, 'a');
    const auto cut = cleanExternalRequest(std::string_view(huge));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->size(), kMaxExternalRequestCharacters);
}

}  // namespace
}  // namespace quorvel::text
