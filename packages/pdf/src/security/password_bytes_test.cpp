#include "security/password_bytes.h"

#include <gtest/gtest.h>

#include <vector>

#include "security/crypto_test_support.h"

namespace quorvel::pdf {
namespace {

TEST(PdfDocPasswordBytesTest, MapsLatin1AndPdfDocCharacters) {
    struct Case { const char* name; const char* utf8; std::optional<const char*> hex; };
    const std::vector<Case> cases = {
        {"ascii", "pass", "70617373"},
        {"empty", "", ""},
        {"latin-1", "caf\xC3\xA9", "636166e9"},
        {"bullet", "\xE2\x80\xA2", "80"},
        {"euro", "\xE2\x82\xAC", "a0"},
        {"breve", "\xCB\x98", "18"},
        {"no code", "\xE4\xB8\xAD", std::nullopt},
        {"invalid utf-8", "\xC3", std::nullopt},
        {"overlong", "\xC0\xAF", std::nullopt},
        {"surrogate", "\xED\xA0\x80", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = pdfDocPasswordBytes(c.utf8);
        ASSERT_EQ(bytes.has_value(), c.hex.has_value());
        if (bytes) {
            EXPECT_EQ(testing::toHex(*bytes), *c.hex);
        }
    }
}

}  // namespace
}  // namespace quorvel::pdf
