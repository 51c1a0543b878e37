#include "shared/utils/form_validators.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(FormValidatorsTest, ComposeYieldsTheFirstError) {
    const auto password = FormValidators::compose({FormValidators::requiredWithMessage("Password is required"),
                                                   FormValidators::minLengthWithMessage(6, "At least 6 characters")});
    EXPECT_EQ(password("   "), "Password is required");
    EXPECT_EQ(password(std::nullopt), "Password is required");
    EXPECT_EQ(password("abc"), "At least 6 characters");
    EXPECT_EQ(password("abcdef"), std::nullopt);
    EXPECT_EQ(FormValidators::compose({})("anything"), std::nullopt);
}

TEST(FormValidatorsTest, RequiredRefusesAbsentEmptyAndBlank) {
    const auto required = FormValidators::requiredWithMessage("Required");
    EXPECT_EQ(required(std::nullopt), "Required");
    EXPECT_EQ(required(""), "Required");
    EXPECT_EQ(required(" \t\u00A0\u3000"), "Required");
    EXPECT_EQ(required(" x "), std::nullopt);
}

TEST(FormValidatorsTest, MinLengthCountsUtf16UnitsAndAcceptsAbsentText) {
    const auto minimum = FormValidators::minLengthWithMessage(3, "Too short");
    EXPECT_EQ(minimum(std::nullopt), std::nullopt);
    EXPECT_EQ(minimum(""), "Too short");
    EXPECT_EQ(minimum("ab"), "Too short");
    EXPECT_EQ(minimum("abc"), std::nullopt);
    // Two accented letters are two units; one emoji outside the BMP is two units.
    EXPECT_EQ(minimum("éé"), "Too short");
    EXPECT_EQ(minimum("\U0001F600a"), std::nullopt);
    // Blanks count: the length check does not trim.
    EXPECT_EQ(minimum("   "), std::nullopt);
}

TEST(FormValidatorsTest, EmailAddresses) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::optional<std::string_view> error;
    };
    const std::vector<Case> cases = {
        {"absent", std::nullopt, FormValidators::kEmailRequired},
        {"blank", "   ", FormValidators::kEmailRequired},
        {"plain", "anna@example.com", std::nullopt},
        {"dotted names on both sides", "anna.maria@mail.example.co", std::nullopt},
        {"surrounding blanks are trimmed", "  anna@example.com ", std::nullopt},
        {"hyphens and underscores", "a-b_c@my-host.org", std::nullopt},
        {"last label of four", "anna@example.info", std::nullopt},
        {"last label of five", "anna@example.email", FormValidators::kEmailInvalid},
        {"last label of one", "anna@example.c", FormValidators::kEmailInvalid},
        {"plus sign before the at", "anna+news@example.com", FormValidators::kEmailInvalid},
        {"no at", "anna.example.com", FormValidators::kEmailInvalid},
        {"no label before the last", "anna@com", FormValidators::kEmailInvalid},
        {"two ats", "a@b@example.com", FormValidators::kEmailInvalid},
        {"blank inside", "an na@example.com", FormValidators::kEmailInvalid},
        {"line break after the address", "anna@example.com\nx", FormValidators::kEmailInvalid},
        {"non-ASCII letter", "jörg@example.com", FormValidators::kEmailInvalid},
    };
    for (const auto& c : cases) {
        const auto error = FormValidators::email(c.text ? std::optional<std::string_view>(*c.text) : std::nullopt);
        EXPECT_EQ(error, c.error ? std::optional<std::string>(std::string(*c.error)) : std::nullopt) << c.name;
    }
}

TEST(FormValidatorsTest, EmailOfHugeInputIsRefusedWithoutThrowing) {
    const std::string huge = "a@" + std::string(200'000, 'b') + "!";
    EXPECT_EQ(FormValidators::email(huge), std::string(FormValidators::kEmailInvalid));
}

}  // namespace
}  // namespace quorvel
