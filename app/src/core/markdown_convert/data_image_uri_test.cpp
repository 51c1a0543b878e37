#include "core/markdown_convert/data_image_uri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::markdown_convert {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(DecodeDataImageUri, DecodesImageDataUris) {
    struct Case {
        const char* uri;
        std::optional<std::vector<std::uint8_t>> expected;
    };
    const Case cases[] = {
        {"data:image/png;base64,aGVsbG8=", bytesOf("hello")},
        {"  DATA:IMAGE/JPEG;BASE64,aGVs\nbG8  ", bytesOf("hello")},
        {"data:image/jpg;base64,aGVsbG8", bytesOf("hello")},
        {"data:image/webp;base64,aGk", bytesOf("hi")},
        {"data:image/gif;base64,a G k = ", bytesOf("hi")},
        {"data:image/bmp;base64,", std::vector<std::uint8_t>{}},
        {"data:image/svg+xml;base64,aGk=", std::nullopt},
        {"data:text/html;base64,aGk=", std::nullopt},
        {"data:image/png,hello", std::nullopt},
        {"data:image/png;base64,a", std::nullopt},
        {"data:image/png;base64,aG=k", std::nullopt},
        {"image/png;base64,aGk=", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(decodeDataImageUri(c.uri), c.expected);
    }
}

}  // namespace
}  // namespace quorvel::markdown_convert
