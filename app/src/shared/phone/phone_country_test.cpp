#include "shared/phone/phone_country.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shared/phone/phone_countries.h"
#include "shared/phone/phone_country_table.h"

namespace quorvel {
namespace {

bool isDialCode(const std::string& code) {
    if (code.size() < 2 || code[0] != '+' || code[1] == '0') {
        return false;
    }
    return code.find_first_not_of("0123456789", 1) == std::string::npos;
}

TEST(PhoneCountryTableTest, HasEveryRowOnceInItsBlocks) {
    const auto& countries = PhoneCountries::all();
    ASSERT_EQ(countries.size(), PhoneCountries::kCountryCount);
    std::set<std::string> isos;
    for (const auto& country : countries) {
        EXPECT_TRUE(isos.insert(country.iso()).second) << country.iso();
        EXPECT_EQ(country.iso().size(), 2u) << country.iso();
        EXPECT_TRUE(isDialCode(country.dialCode())) << country.iso() << " " << country.dialCode();
        EXPECT_FALSE(country.name().empty()) << country.iso();
    }
    // First and last row of each block.
    const std::vector<std::pair<std::size_t, std::string>> edges = {
        {0, "NG"}, {32, "CA"}, {33, "AF"}, {189, "ZW"}, {190, "AI"}, {221, "VI"}, {222, "AX"}, {244, "EH"}};
    for (const auto& [index, iso] : edges) {
        EXPECT_EQ(countries[index].iso(), iso) << index;
    }
}

TEST(PhoneCountryTableTest, SpotRows) {
    struct Row {
        const char* iso;
        const char* name;
        const char* dialCode;
    };
    for (const Row& row : {Row{"CI", "C\u00f4te d\u2019Ivoire", "+225"}, Row{"CD", "Congo (DR)", "+243"},
                           Row{"XK", "Kosovo", "+383"}, Row{"AC", "Ascension Island", "+247"},
                           Row{"TA", "Tristan da Cunha", "+290"}, Row{"VA", "Vatican City", "+39"},
                           Row{"KZ", "Kazakhstan", "+7"}, Row{"RE", "R\u00e9union", "+262"},
                           Row{"ST", "S\u00e3o Tom\u00e9 and Pr\u00edncipe", "+239"}, Row{"NF", "Norfolk Island", "+672"},
                           Row{"BQ", "Caribbean Netherlands", "+599"}, Row{"MS", "Montserrat", "+1"}}) {
        const auto country = PhoneCountries::byIso(row.iso);
        ASSERT_TRUE(country.has_value()) << row.iso;
        EXPECT_EQ(country->name(), row.name) << row.iso;
        EXPECT_EQ(country->dialCode(), row.dialCode) << row.iso;
    }
}

TEST(PhoneCountryTableTest, RulesCoverSixtyFiveCountriesWithTwentyNineRules) {
    std::set<const PhoneRule*> rules;
    std::size_t withRule = 0;
    for (const auto& country : PhoneCountries::all()) {
        if (const PhoneRule* rule = country.rule()) {
            ++withRule;
            rules.insert(rule);
            EXPECT_LE(rule->minDigits, rule->maxDigits) << country.iso();
            if (rule->nationalPrefix == "1") {
                EXPECT_EQ(country.dialCode(), "+1") << country.iso();
            }
        }
    }
    EXPECT_EQ(withRule, 65u);
    EXPECT_EQ(rules.size(), 29u);
    EXPECT_EQ(PhoneCountries::byIso("CA")->rule(), PhoneCountries::byIso("US")->rule());
    EXPECT_EQ(PhoneCountries::byIso("BJ")->rule(), PhoneCountries::byIso("CI")->rule());
    EXPECT_EQ(PhoneCountries::byIso("GH")->rule()->patternFor(10), std::optional<std::string_view>("### ### ####"));
    EXPECT_EQ(PhoneCountries::byIso("GH")->rule()->patternFor(9), std::nullopt);
    EXPECT_EQ(PhoneCountries::byIso("XK")->rule(), nullptr);
    EXPECT_EQ(phoneRuleFor("ng"), nullptr);
}

TEST(PhoneCountryTest, FlagTextFormAndEquality) {
    EXPECT_EQ(PhoneCountry::flagOf("ng"), "\U0001F1F3\U0001F1EC");
    EXPECT_EQ(PhoneCountry::flagOf("GB"), "\U0001F1EC\U0001F1E7");
    EXPECT_EQ(PhoneCountry::flagOf(""), "");
    const auto nigeria = *PhoneCountries::byIso("NG");
    EXPECT_EQ(nigeria.flag(), "\U0001F1F3\U0001F1EC");
    EXPECT_EQ(nigeria.toString(), "\U0001F1F3\U0001F1EC +234");
    EXPECT_EQ(nigeria.dialDigits(), "234");
    EXPECT_EQ(nigeria, PhoneCountry("NG", "Another name", "+1"));
    EXPECT_FALSE(nigeria == *PhoneCountries::byIso("GH"));
    const CountryNameLocalizer shout = [](std::string_view iso, std::string_view name, std::string_view language) {
        return std::string(language) + ":" + std::string(iso) + ":" + std::string(name);
    };
    EXPECT_EQ(nigeria.localizedName("fr", shout), "fr:NG:Nigeria");
}

}  // namespace
}  // namespace quorvel
