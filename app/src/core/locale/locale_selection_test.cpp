#include "core/locale/locale_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(AppLanguageForTagTest, StoredChoicesFoldOntoTheAppLanguages) {
    const std::pair<std::string, std::optional<std::string>> rows[] = {
        {"pt_BR", "pt"}, {"nn", "nb"},         {"in", "id"},         {"zh-Hant", "zh"},
        {"english", {}}, {"e", {}},            {"", {}},
    };
    for (const auto& [tag, code] : rows) {
        EXPECT_EQ(appLanguageForTag(tag), code) << tag;
    }
}

TEST(ResolveDeviceLocaleTest, FirstSupportedDeviceLanguageWins) {
    struct Row {
        const char* name;
        std::optional<std::vector<std::string>> device;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"first of two supported", std::vector<std::string>{"fr-CA", "de-DE"}, "fr"},
        {"unsupported skipped", std::vector<std::string>{"eo", "de"}, "de"},
        {"nothing supported", std::vector<std::string>{"eo"}, "en"},
        {"empty list", std::vector<std::string>{}, "en"},
        {"no list", std::nullopt, "en"},
        // iw is Hebrew, which the app does not speak; it must not be read as anything else.
        {"deprecated Hebrew skipped", std::vector<std::string>{"iw-IL", "it_IT"}, "it"},
        {"deprecated Indonesian taken", std::vector<std::string>{"in_ID"}, "id"},
        {"Norwegian folds to bokmal", std::vector<std::string>{"no_NO.UTF-8"}, "nb"},
        {"POSIX locale with charset", std::vector<std::string>{"de_DE.UTF-8@euro"}, "de"},
    };
    for (const Row& row : rows) {
        std::optional<std::span<const std::string>> device;
        if (row.device) {
            device = std::span<const std::string>(*row.device);
        }
        EXPECT_EQ(resolveDeviceLocale(device), AppLocale{row.expected}) << row.name;
    }
}

TEST(EffectiveLocaleCodeTest, ChoiceWinsOverTheDevice) {
    const std::vector<std::string> device{"eo", "fr-FR", "de"};
    EXPECT_EQ(effectiveLocaleCode(AppLocale{"de"}, device), "de");
    EXPECT_EQ(effectiveLocaleCode(std::nullopt, device), "fr");
    EXPECT_EQ(effectiveLocaleCode(std::nullopt, std::vector<std::string>{}), "en");
}

TEST(EffectiveLocaleCodeTest, UnsupportedOrDeprecatedChoicesAreReadCanonically) {
    const std::vector<std::string> device{"sv_SE"};
    // A stored choice is a canonical code, but callers may hand in any tag.
    EXPECT_EQ(effectiveLocaleCode(AppLocale{"in"}, device), "id");
    EXPECT_EQ(effectiveLocaleCode(AppLocale{"pt_BR"}, device), "pt");
    EXPECT_EQ(effectiveLocaleCode(AppLocale{"iw"}, device), "sv");
    EXPECT_EQ(effectiveLocaleCode(AppLocale{""}, device), "sv");
}

}  // namespace
}  // namespace quorvel
