#include "core/design_format/design_names.h"

#include <gtest/gtest.h>

namespace quorvel::design_format {
namespace {

TEST(DesignNames, TellsDesignFileNamesAndLinks) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"poster.qvdesign", true},
        {"C:\\Designs\\POSTER.QVDESIGN", true},
        {"  /home/me/poster.qvdesign \n", true},
        {"https://example.com/files/poster.qvdesign?token=1#top", true},
        {"HTTP://example.com/poster.qvdesign#page2", true},
        {"poster.qvdesign.pdf", false},
        {"poster.qvdesign?x=1", false},
        {"https://example.com/poster.pdf?name=a.qvdesign", false},
        {"qvdesign", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isDesignFileName(c.text), c.expected);
    }
}

TEST(DesignNames, TellsTheDesignMimeType) {
    struct Case {
        std::optional<std::string_view> mime;
        bool expected;
    };
    const Case cases[] = {
        {"application/vnd.quorvel.design+json", true},
        {" APPLICATION/VND.QUORVEL.DESIGN+JSON ; charset=utf-8", true},
        {"application/json", false},
        {"application/vnd.quorvel.design", false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mime.value_or("(none)"));
        EXPECT_EQ(isDesignMimeType(c.mime), c.expected);
    }
}

TEST(DesignNames, BuildsStorageAndPreviewPaths) {
    EXPECT_EQ(designAssetStoragePath("doc1", "user7", "abc"), "users/user7/documents/doc1/assets/abc");
    EXPECT_EQ(designLocalPreviewPath("/tmp/poster.qvdesign"), "/tmp/poster.qvdesign.preview.pdf");
}

}  // namespace
}  // namespace quorvel::design_format
