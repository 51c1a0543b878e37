#include "text/ascii_case.h"

#include <gtest/gtest.h>

namespace quorvel::text {
namespace {

TEST(AsciiCaseTest, LowersOnlyAsciiLetters) {
    EXPECT_EQ(asciiLower("HTTPS://Example.ORG/@[Z]"), "https://example.org/@[z]");
    // "ÀÉ" in UTF-8: neither byte is an ASCII letter, so both characters stay as they are.
    EXPECT_EQ(asciiLower("\xC3\x80\xC3\x89X"), "\xC3\x80\xC3\x89x");
}

}  // namespace
}  // namespace quorvel::text
