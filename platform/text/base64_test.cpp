#include "text/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::text {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    struct Row {
        const char* plain;
        const char* encoded;
        const char* url;
    };
    const Row rows[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/", "-_-_"},
    };
    for (const Row& row : rows) {
        const auto plain = bytesOf(row.plain);
        EXPECT_EQ(encodeBase64(plain), row.encoded) << row.plain;
        EXPECT_EQ(encodeBase64Url(plain), row.url) << row.plain;
        EXPECT_EQ(decodeBase64(row.encoded), plain) << row.encoded;
        EXPECT_EQ(decodeBase64Url(row.url), plain) << row.url;
    }
}

TEST(Base64Test, RejectsEverythingButTheOneCanonicalText) {
    const char* standard[] = {"Zg", "Zg=", "Zg===", "Z===", "Zh==", "Zm9", "Zm9v!", "-_-_", "Zg==Zg==", " Zg=="};
    for (const char* text : standard) {
        EXPECT_FALSE(decodeBase64(text).has_value()) << text;
    }
    const char* url[] = {"Zg==", "Z", "Zh", "+/+/", "Zm9vY", "Zm9v.", "Zm9v\n"};
    for (const char* text : url) {
        EXPECT_FALSE(decodeBase64Url(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace quorvel::text
