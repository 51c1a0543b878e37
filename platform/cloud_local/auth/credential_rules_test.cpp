#include "cloud_local/auth/credential_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::cloud_local {
namespace {

TEST(CredentialRulesTest, NormalisesEmailByTrimmingAndLowerCasingAscii) {
    EXPECT_EQ(normalizedEmail("  Ada.Lovelace@Example.COM\t\n"), "ada.lovelace@example.com");
    EXPECT_EQ(normalizedEmail("\xC3\x89mile@example.com"), "\xC3\x89mile@example.com") << "non-ASCII stays as is";
    EXPECT_EQ(normalizedEmail("   "), "");
}

TEST(CredentialRulesTest, TellsWellFormedAddresses) {
    struct Row {
        std::string email;
        bool wellFormed;
    };
    const Row rows[] = {
        {"a@example.com", true},
        {"first.last+tag@sub.example.co.uk", true},
        {"o'brien@example.ie", true},
        {"user@xn--bcher-kva.example", true},
        {"\xC3\xA9@b\xC3\xBC" "cher.de", true},
        {"", false},
        {"plainaddress", false},
        {"@example.com", false},
        {"a@", false},
        {"a@localhost", false},
        {"a@@example.com", false},
        {"a@b@example.com", false},
        {"a b@example.com", false},
        {".a@example.com", false},
        {"a.@example.com", false},
        {"a..b@example.com", false},
        {"a@example..com", false},
        {"a@-example.com", false},
        {"a@example-.com", false},
        {"a@exa_mple.com", false},
        {"a@example.com.", false},
        {"a(b)@example.com", false},
        {std::string(65, 'a') + "@example.com", false},
        {std::string(64, 'a') + "@example.com", true},
        {"a@" + std::string(250, 'b') + ".com", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(isWellFormedEmail(row.email), row.wellFormed) << row.email;
    }
}

TEST(CredentialRulesTest, CountsUtf16CodeUnits) {
    EXPECT_EQ(utf16Length(""), 0U);
    EXPECT_EQ(utf16Length("abcdef"), 6U);
    EXPECT_EQ(utf16Length("\xC3\xA9\xC3\xA9"), 2U) << "two-byte characters count once";
    EXPECT_EQ(utf16Length("\xE2\x82\xAC"), 1U);
    EXPECT_EQ(utf16Length("\xF0\x9F\x98\x80"), 2U) << "outside the basic plane: a surrogate pair";
    EXPECT_EQ(utf16Length("\xFF\xFE"), 2U);
    EXPECT_EQ(utf16Length("\xE2\x82"), 2U) << "a truncated sequence counts byte by byte";
}

}  // namespace
}  // namespace quorvel::cloud_local
