#include "shared/phone/phone_number_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/phone/phone_countries.h"

namespace quorvel {
namespace {

PhoneCountry country(const char* iso) { return *PhoneCountries::byIso(iso); }

struct ValidCase {
    const char* name;
    const char* iso;
    const char* entry;
    const char* e164;
};

TEST(PhoneNumberInputTest, ValidEntriesNormaliseToE164) {
    const std::vector<ValidCase> cases = {
        {"Nigeria national with trunk", "NG", "0803 123 4567", "+2348031234567"},
        {"Nigeria national without trunk", "NG", "803-123-4567", "+2348031234567"},
        {"Nigeria brackets and dots", "NG", "(0803) 123.4567", "+2348031234567"},
        {"Nigeria country code without plus", "NG", "234 803 123 4567", "+2348031234567"},
        {"Nigeria with plus", "NG", "+234 803 123 4567", "+2348031234567"},
        {"Nigeria with 00", "NG", "00 234 803 123 4567", "+2348031234567"},
        {"Nigeria surrounded by blanks", "NG", " \u00A00803 123 4567\t", "+2348031234567"},
        {"plus entry ignores the chosen country", "NG", "+44 20 1234 5678", "+442012345678"},
        {"United States trunk 1 dropped", "US", "1 (212) 555-0123", "+12125550123"},
        {"United States ten digits", "US", "212-555-0123", "+12125550123"},
        {"Canada shares the plan", "CA", "416 555 0199", "+14165550199"},
        {"Russia trunk 8 dropped", "RU", "8 916 123-45-67", "+79161234567"},
        {"Russia country code without plus", "RU", "7 916 123 45 67", "+79161234567"},
        {"Kazakhstan trunk 8 dropped", "KZ", "8 701 123 4567", "+77011234567"},
        {"Cote d'Ivoire keeps the leading zero", "CI", "07 01 23 45 67", "+2250701234567"},
        {"Italy keeps the leading zero", "IT", "06 1234 5678", "+390612345678"},
        {"United Kingdom", "GB", "020 1234 5678", "+442012345678"},
        {"Germany short number", "DE", "030 123456", "+4930123456"},
        {"France", "FR", "06 12 34 56 78", "+33612345678"},
        {"India with trunk", "IN", "098765 43210", "+919876543210"},
        {"Brazil mobile", "BR", "(11) 91234-5678", "+5511912345678"},
        {"Japan", "JP", "090-1234-5678", "+819012345678"},
        {"country without rule", "XK", "044 123 456", "+38344123456"},
        {"country without rule, code without plus", "XK", "383 44 123 456", "+38344123456"},
        {"country without rule, four digits", "XK", "1234", "+3831234"},
    };
    for (const auto& c : cases) {
        const PhoneEntry entry = PhoneNumberInput::check(country(c.iso), c.entry);
        EXPECT_EQ(entry, PhoneEntry::valid(c.e164)) << c.name;
        EXPECT_EQ(entry.problem(), std::nullopt) << c.name;
    }
}

struct ProblemCase {
    const char* name;
    PhoneCountry country;
    const char* entry;
    PhoneProblem problem;
};

TEST(PhoneNumberInputTest, RefusedEntriesNameTheirProblem) {
    const std::vector<ProblemCase> cases = {
        {"empty", country("NG"), "", PhoneProblem::empty},
        {"blanks and dashes", country("US"), "  - -  ", PhoneProblem::empty},
        {"letters only", country("DE"), "call me", PhoneProblem::empty},
        {"Nigeria too short", country("NG"), "0803 123", PhoneProblem::tooShort},
        {"Nigeria too long", country("NG"), "0803 123 4567 89", PhoneProblem::tooLong},
        {"United States nine digits", country("US"), "212 555 012", PhoneProblem::tooShort},
        {"United States eleven digits without trunk", country("US"), "212 555 01234", PhoneProblem::tooLong},
        {"India eleven digits", country("IN"), "12345678901", PhoneProblem::tooLong},
        {"only zeros", country("NG"), "000", PhoneProblem::tooShort},
        {"international two digits", country("NG"), "+12", PhoneProblem::tooShort},
        {"plus alone", country("NG"), "+", PhoneProblem::tooShort},
        {"international sixteen digits", country("NG"), "+1234567890123456", PhoneProblem::tooLong},
        {"international leading zero", country("NG"), "+0123456789", PhoneProblem::invalid},
        {"short 00 entry is judged by its digits", country("NG"), "0080312", PhoneProblem::invalid},
        {"00 entry of five digits", country("NG"), "00123", PhoneProblem::tooShort},
        {"no rule: under four digits", country("XK"), "12", PhoneProblem::tooShort},
        {"no rule: over fifteen minus the code", country("XK"), "1234567890123", PhoneProblem::tooLong},
        {"country without a calling code", PhoneCountry("ZZ", "Nowhere", ""), "12345", PhoneProblem::invalid},
    };
    for (const auto& c : cases) {
        const PhoneEntry entry = PhoneNumberInput::check(c.country, c.entry);
        EXPECT_EQ(entry, PhoneEntry::invalid(c.problem)) << c.name;
        EXPECT_FALSE(entry.isValid()) << c.name;
    }
}

TEST(PhoneNumberInputTest, ToE164WithoutCountry) {
    EXPECT_EQ(PhoneNumberInput::toE164("+234", "0803 123 4567", std::nullopt), "+2348031234567");
    // A short "00" entry is national: for Nigeria too short.
    EXPECT_EQ(PhoneNumberInput::toE164("+234", "0080312", "NG"), std::nullopt);
    EXPECT_EQ(PhoneNumberInput::toE164("", "0803 123 4567", "NG"), std::nullopt);
    EXPECT_EQ(PhoneNumberInput::toE164("+234", "  ", "NG"), std::nullopt);
    EXPECT_EQ(PhoneNumberInput::toE164("+234", "0803 123 4567", "ng"), "+2348031234567");
    EXPECT_EQ(PhoneNumberInput::toE164("+234", "000", "NG"), std::nullopt);
}

TEST(PhoneNumberInputTest, E164Shape) {
    struct Case {
        const char* text;
        bool e164;
    };
    for (const Case& c : {Case{"+123456", true}, Case{"+123456789012345", true}, Case{"+12345", false},
                          Case{"+1234567890123456", false}, Case{"+0123456", false}, Case{"123456", false},
                          Case{"+1234 567", false}, Case{"+1234567\n", false}, Case{"", false}, Case{"+", false}}) {
        EXPECT_EQ(PhoneNumberInput::isE164(c.text), c.e164) << c.text;
    }
}

TEST(PhoneNumberInputTest, ParseFindsTheCountryAndNationalDigits) {
    struct Case {
        const char* text;
        std::optional<std::string> iso;
        std::string national;
    };
    const std::vector<Case> cases = {
        {"+12125550123", "US", "2125550123"},         {"+74951234567", "RU", "4951234567"},
        {"+358401234567", "FI", "401234567"},          {"+447911123456", "GB", "7911123456"},
        {"+390612345678", "IT", "0612345678"},         {"+212612345678", "MA", "612345678"},
        {"+2348031234567", "NG", "8031234567"},        {"+21112345678", "SS", "12345678"},
        {"+9991234567", std::nullopt, ""},             {"+1 212 555 0123", std::nullopt, ""},
        {"2348031234567", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto parsed = PhoneNumberInput::parse(c.text);
        if (!c.iso) {
            EXPECT_FALSE(parsed.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->country.iso(), *c.iso) << c.text;
        EXPECT_EQ(parsed->national, c.national) << c.text;
    }
}

TEST(PhoneNumberInputTest, DisplayFormats) {
    struct Case {
        const char* text;
        const char* national;
        const char* international;
    };
    const std::vector<Case> cases = {
        {"+2348031234567", "0803 123 4567", "+234 803 123 4567"},
        {"+12125550123", "(212) 555-0123", "+1 (212) 555-0123"},
        {"+79161234567", "8 (916) 123-45-67", "+7 (916) 123-45-67"},
        {"+2250701234567", "07 01 23 45 67", "+225 07 01 23 45 67"},
        {"+442012345678", "02012 345678", "+44 2012 345678"},
        {"+33612345678", "06 12 34 56 78", "+33 6 12 34 56 78"},
        {"+5511912345678", "(11) 91234-5678", "+55 (11) 91234-5678"},
        {"+919876543210", "98765 43210", "+91 98765 43210"},
        {"+6281234567890", "0812-3456-7890", "+62 812-3456-7890"},
        // No pattern for nine digits with the trunk 0: groups of 3, 3 and 2.
        {"+4930123456", "+49 301 234 56", "+49 301 234 56"},
        // No rule: ten digits group 3, 3 and 4.
        {"+3831234567890", "+383 123 456 7890", "+383 123 456 7890"},
        {"+38344123456", "+383 441 234 56", "+383 441 234 56"},
        {" 0803 123 ", "0803 123", "0803 123"},
        {"+9991234567", "+9991234567", "+9991234567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhoneNumberInput::formatNational(c.text), c.national) << c.text;
        EXPECT_EQ(PhoneNumberInput::formatInternational(c.text), c.international) << c.text;
    }
}

TEST(PhoneNumberInputTest, CheckedNumbersFormatBackToTheEntry) {
    struct Case {
        const char* iso;
        const char* entry;
    };
    for (const Case& c : {Case{"NG", "0803 123 4567"}, Case{"CI", "07 01 23 45 67"}, Case{"RU", "8 (916) 123-45-67"},
                          Case{"US", "(212) 555-0123"}, Case{"FR", "06 12 34 56 78"}}) {
        const PhoneEntry entry = PhoneNumberInput::check(country(c.iso), c.entry);
        ASSERT_TRUE(entry.isValid()) << c.entry;
        EXPECT_EQ(PhoneNumberInput::formatNational(*entry.e164()), c.entry) << c.iso;
    }
}

}  // namespace
}  // namespace quorvel
