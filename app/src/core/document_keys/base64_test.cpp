#include "core/document_keys/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, EncodesTheRfcVectorsInBothForms) {
    struct Case {
        const char* plain;
        const char* padded;
        const char* unpadded;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeBase64(bytesOf(c.plain)), c.padded) << c.plain;
        EXPECT_EQ(encodeBase64UrlUnpadded(bytesOf(c.plain)), c.unpadded) << c.plain;
        EXPECT_EQ(decodeBase64(c.padded), bytesOf(c.plain)) << c.plain;
    }
}

TEST(Base64Test, TheAlphabetsDifferOnlyInTheirLastTwoDigits) {
    const std::vector<std::uint8_t> bytes = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(encodeBase64(bytes), "+/+/");
    EXPECT_EQ(encodeBase64UrlUnpadded(bytes), "-_-_");
    EXPECT_EQ(decodeBase64("+/+/", Base64Alphabet::standard), bytes);
    EXPECT_EQ(decodeBase64("-_-_", Base64Alphabet::urlSafe), bytes);
    EXPECT_EQ(decodeBase64("-_-_", Base64Alphabet::standard), std::nullopt);
    EXPECT_EQ(decodeBase64("+/+/", Base64Alphabet::urlSafe), std::nullopt);
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(decodeBase64(encodeBase64(all)), all);
}

TEST(Base64Test, RefusesMalformedText) {
    const std::vector<const char*> cases = {
        "Zg",       // padding missing
        "Zg=",      // length not a multiple of 4
        "Z===",     // one digit carries no whole byte
        "Zg==Zg==", // padding inside
        "Z=g=",     // padding before a digit
        "Zm9v\n",   // white space
        "Zm 9",     // a blank
        "Zm9*",     // not a digit
        "====",     // padding only
    };
    for (const char* text : cases) {
        EXPECT_EQ(decodeBase64(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace quorvel
