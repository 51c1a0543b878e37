#include "shared/phone/phone_countries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::string> isosOf(const std::vector<PhoneCountry>& countries) {
    std::vector<std::string> isos;
    for (const auto& country : countries) {
        isos.push_back(country.iso());
    }
    return isos;
}

// Names in English, plus a German name for Germany, enough to see the localized name used.
std::string testName(std::string_view iso, std::string_view englishName, std::string_view language) {
    if (language == "de" && iso == "DE") {
        return "Deutschland";
    }
    return std::string(englishName);
}

TEST(PhoneCountriesTest, ByIsoComparesInUpperCase) {
    EXPECT_EQ(PhoneCountries::byIso("gb")->name(), "United Kingdom");
    EXPECT_EQ(PhoneCountries::byIso("Xk")->dialCode(), "+383");
    EXPECT_FALSE(PhoneCountries::byIso("").has_value());
    EXPECT_FALSE(PhoneCountries::byIso(std::nullopt).has_value());
    EXPECT_FALSE(PhoneCountries::byIso("AQ").has_value());
    EXPECT_FALSE(PhoneCountries::byIso("GBR").has_value());
}

TEST(PhoneCountriesTest, ByNumberPrefersTheLongestCodeAndTheSharedCodesCountry) {
    struct Case {
        const char* digits;
        std::optional<std::string> iso;
    };
    const std::vector<Case> cases = {
        {"12125550123", "US"}, {"74951234567", "RU"}, {"358401234567", "FI"}, {"39061234", "IT"},
        {"441234", "GB"},      {"47123", "NO"},       {"61123", "AU"},        {"212123", "MA"},
        {"262123", "RE"},      {"290123", "SH"},      {"590123", "GP"},       {"599123", "CW"},
        {"2111", "SS"},        {"211", "SS"},         {"20", "EG"},           {"1", "US"},
        {"672123", "NF"},      {"999123", std::nullopt}, {"", std::nullopt},  {"0", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = PhoneCountries::byNumber(c.digits);
        EXPECT_EQ(found ? std::optional<std::string>(found->iso()) : std::nullopt, c.iso) << c.digits;
    }
}

TEST(PhoneCountriesTest, InitialCountryFromLocales) {
    struct Case {
        const char* name;
        std::optional<PhoneLocale> app;
        std::vector<PhoneLocale> platform;
        const char* iso;
    };
    const auto tag = PhoneLocale::fromTag;
    const std::vector<Case> cases = {
        {"platform region", std::nullopt, {tag("en-GB")}, "GB"},
        {"platform language without region", std::nullopt, {tag("fr")}, "FR"},
        {"language without default country", std::nullopt, {tag("en")}, "NG"},
        {"nothing at all", std::nullopt, {}, "NG"},
        {"platform region before app region", tag("de-AT"), {tag("en-US")}, "US"},
        {"app region before any language", tag("de-AT"), {tag("fr")}, "AT"},
        {"app language before platform language", tag("de"), {tag("fr")}, "DE"},
        {"platform language after app language without default", tag("en"), {tag("pt")}, "BR"},
        {"deprecated region ZR", std::nullopt, {tag("fr-ZR")}, "CD"},
        {"deprecated region BU", std::nullopt, {tag("en_BU")}, "MM"},
        {"region outside the table skipped", std::nullopt, {tag("en-AQ"), tag("fr-CA")}, "CA"},
        {"numeric region skipped", std::nullopt, {tag("en-419"), tag("ja")}, "JP"},
        {"app locale region only", tag("he-IL"), {}, "IL"},
        {"POSIX tag", std::nullopt, {tag("de_CH.UTF-8")}, "CH"},
        {"script subtag", std::nullopt, {tag("zh-Hant-TW")}, "TW"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhoneCountries::initialFor(c.app, c.platform).iso(), c.iso) << c.name;
    }
}

TEST(PhoneCountriesTest, LocaleTagsAreReadInCanonicalForm) {
    const PhoneLocale a = PhoneLocale::fromTag("EN-gb");
    EXPECT_EQ(a.languageCode, "en");
    EXPECT_EQ(a.countryCode, "GB");
    const PhoneLocale b = PhoneLocale::fromTag("in-ID");
    EXPECT_EQ(b.languageCode, "id");
    const PhoneLocale c = PhoneLocale::fromTag("iw");
    EXPECT_EQ(c.languageCode, "he");
    EXPECT_EQ(c.countryCode, "");
    const PhoneLocale d = PhoneLocale::fromTag("");
    EXPECT_EQ(d.languageCode, "");
    EXPECT_EQ(PhoneLocale("de", "dd").countryCode, "DE");
}

TEST(PhoneCountriesTest, FoldLowerCasesAndDropsAccents) {
    EXPECT_EQ(PhoneCountries::fold("C\u00f4te d\u2019Ivoire"), "cote d'ivoire");
    EXPECT_EQ(PhoneCountries::fold("S\u00c3O TOM\u00c9"), "sao tome");
    EXPECT_EQ(PhoneCountries::fold("Cura\u00e7ao"), "curacao");
    EXPECT_EQ(PhoneCountries::fold("\u00c5land"), "aland");
    // Letters outside the list stay, lower-cased.
    EXPECT_EQ(PhoneCountries::fold("\u0141\u00d8DZ"), "\u0142\u00f8dz");
    EXPECT_EQ(PhoneCountries::fold("\u0420\u041e\u0421\u0421\u0418\u042f"), "\u0440\u043e\u0441\u0441\u0438\u044f");
}

TEST(PhoneCountriesTest, SearchRanksMatches) {
    struct Case {
        const char* query;
        const char* language;
        std::vector<std::string> isos;
    };
    const std::vector<Case> cases = {
        {"ger", "en", {"DE", "NG", "DZ", "NE"}},
        {"+49", "en", {"DE"}},
        {"44", "en", {"GB", "GG", "IM", "JE"}},
        {"cote", "en", {"CI"}},
        {"C\u00d4TE", "en", {"CI"}},
        {"ivoire", "en", {"CI"}},
        {"guinea", "en", {"GN", "GW", "GQ", "PG"}},
        {"bissau", "en", {"GW"}},
        {"keeling", "en", {"CC"}},
        {"deutsch", "de", {"DE"}},
        {"deutsch", "en", {}},
        {"germ", "de", {"DE"}},
        {"\u00e5land", "en", {"AX", "NZ"}},
        {"zz top", "en", {}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(isosOf(PhoneCountries::search(c.query, PhoneCountries::all(), c.language, testName)),
                    ElementsAreArray(c.isos))
            << c.query;
    }
}

TEST(PhoneCountriesTest, SearchSpecialCases) {
    const auto& all = PhoneCountries::all();
    EXPECT_EQ(PhoneCountries::search("", all, "en", testName).size(), all.size());
    EXPECT_EQ(PhoneCountries::search("  \t", all, "en", testName), all);
    EXPECT_EQ(PhoneCountries::search("gb", all, "en", testName).front().iso(), "GB");
    const auto us = PhoneCountries::search("us", all, "en", testName);
    ASSERT_GE(us.size(), 2u);
    EXPECT_EQ(us[0].iso(), "US");
    EXPECT_EQ(us[1].iso(), "VI");
    // Calling codes that merely start with the digits come last, in list order.
    const auto partial = isosOf(PhoneCountries::search("35", all, "en", testName));
    EXPECT_THAT(partial, ElementsAreArray({"PT", "AL", "BG", "CY", "FI", "IS", "IE", "LU", "MT", "GI", "AX"}));
    // Ties keep the order of the given list, not of the table.
    const std::vector<PhoneCountry> reversed{*PhoneCountries::byIso("JE"), *PhoneCountries::byIso("GB")};
    EXPECT_THAT(isosOf(PhoneCountries::search("44", reversed, "en", testName)), ElementsAreArray({"JE", "GB"}));
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(PhoneCountriesTest, SearchUsesTheCountryNamesOfTheUiLanguage) {
    const auto& all = PhoneCountries::all();
    EXPECT_THAT(isosOf(PhoneCountries::search("allemagne", all, "fr")), ElementsAreArray({"DE"}));
    EXPECT_THAT(isosOf(PhoneCountries::search("\u0623\u0644\u0645\u0627\u0646\u064a\u0627", all, "ar")),
                ElementsAreArray({"DE"}));
    EXPECT_THAT(isosOf(PhoneCountries::search("ger", all, "en")), ElementsAreArray({"DE", "NG", "DZ", "NE"}));
    // The English name still matches under another language.
    EXPECT_EQ(PhoneCountries::search("germany", all, "ja").front().iso(), "DE");
    EXPECT_EQ(PhoneCountries::byIso("DE")->localizedName("de"), "Deutschland");
    EXPECT_EQ(PhoneCountries::byIso("XK")->localizedName("en"), "Kosovo");
}

}  // namespace
}  // namespace quorvel
