#include "l10n/app_language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(SupportedLanguageCodeTest, LowerCasesMapsAliasesAndChecksTheList) {
    struct Row {
        const char* code;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows{
        {"de", "de"},
        {"DE", "de"},
        {"no", "nb"},
        {"NN", "nb"},
        {"nn", "nb"},
        {"in", "id"},
        {"In", "id"},
        {"he", std::nullopt},
        {"sw", std::nullopt},
        {"", std::nullopt},
        {"en", "en"},
        {"zh", "zh"},
        {"pt-BR", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(supportedLanguageCode(row.code), row.expected) << row.code;
    }
    const std::vector<std::string_view> list{"en", "nb"};
    EXPECT_EQ(supportedLanguageCode("no", list), "nb");
    EXPECT_EQ(supportedLanguageCode("de", list), std::nullopt);
}

TEST(CanonicalLanguageCodeTest, ReplacesDeprecatedCodesAndDropsRegions) {
    struct Row {
        const char* locale;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"in", "id"},    {"iw", "he"}, {"mo", "ro"}, {"IN", "id"}, {"en_US", "en"},
        {"pt-BR", "pt"}, {"de", "de"}, {"", ""},     {"no", "no"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(canonicalLanguageCode(row.locale), row.expected) << row.locale;
    }
}

TEST(CurrentLanguageCodeTest, FoldsTheDefaultFormattingLocale) {
    const std::string before = currentAppLanguageTag();
    struct Row {
        const char* tag;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"pt_BR", "pt"}, {"no_NO", "nb"}, {"in", "id"},         {"sw_KE", "en"}, {"", "en"},
        {"de-AT", "de"}, {"DE", "de"},    {"zh_Hans_CN", "zh"}, {"nn", "nb"},
    };
    for (const Row& row : rows) {
        setCurrentAppLanguage(row.tag);
        EXPECT_EQ(currentLanguageCode(), row.expected) << row.tag;
    }
    setCurrentAppLanguage(before);
}

}  // namespace
}  // namespace quorvel
