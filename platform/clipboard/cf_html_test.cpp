#include "clipboard/cf_html.h"

#include <gtest/gtest.h>

namespace quorvel::clipboard {
namespace {

std::string field(const std::string& payload, const std::string& name) {
    const auto at = payload.find(name + ":");
    return payload.substr(at + name.size() + 1, 10);
}

TEST(CfHtml, TemplateLengthsAreTheFixedOnes) {
    EXPECT_EQ(kCfHtmlHeaderTemplate.size(), 105u);
    EXPECT_EQ(kCfHtmlPrefix.size(), 69u);
    EXPECT_EQ(kCfHtmlSuffix.size(), 34u);
}

TEST(CfHtml, OffsetsCountUtf8Bytes) {
    struct Row {
        const char* name;
        std::string fragment;
        const char* startHtml;
        const char* endHtml;
        const char* startFragment;
        const char* endFragment;
    };
    const Row rows[] = {
        {"empty fragment", "", "0000000105", "0000000208", "0000000174", "0000000174"},
        // 8 characters, one of them two bytes long in UTF-8: offsets move by 9, not 8.
        {"eight characters nine bytes", "abcdefg\xC3\xA9", "0000000105", "0000000217", "0000000174",
         "0000000183"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string payload = cfHtml(row.fragment);
        EXPECT_EQ(field(payload, "StartHTML"), row.startHtml);
        EXPECT_EQ(field(payload, "EndHTML"), row.endHtml);
        EXPECT_EQ(field(payload, "StartFragment"), row.startFragment);
        EXPECT_EQ(field(payload, "EndFragment"), row.endFragment);
        // The offsets point where they claim to.
        EXPECT_EQ(payload.size(), std::stoul(row.endHtml));
        EXPECT_EQ(payload.substr(std::stoul(row.startFragment),
                                 std::stoul(row.endFragment) - std::stoul(row.startFragment)),
                  row.fragment);
        EXPECT_TRUE(payload.substr(std::stoul(row.startHtml)).starts_with("<html>"));
    }
}

TEST(CfHtml, ParsesWhatItWrites) {
    const std::string payload = cfHtml("<i>x</i>");
    const auto offsets = parseCfHtmlOffsets(payload);
    ASSERT_TRUE(offsets);
    EXPECT_EQ(offsets->startFragment, 174u);
    EXPECT_EQ(offsets->endFragment, 182u);
    const auto html = htmlFromCfHtml(payload);
    ASSERT_TRUE(html);
    EXPECT_TRUE(html->starts_with("<html><head>"));
    EXPECT_TRUE(html->ends_with("</body></html>"));
}

TEST(CfHtml, RejectsBrokenHeaders) {
    const std::pair<const char*, std::string> rows[] = {
        {"no header", "<html></html>"},
        {"offset past the end", "Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000009999\r\n"
                                "StartFragment:0000000000\r\nEndFragment:0000000001\r\n"},
        {"fragment before html", "Version:0.9\r\nStartHTML:0000000010\r\nEndHTML:0000000020\r\n"
                                 "StartFragment:0000000005\r\nEndFragment:0000000006\r\n"},
        {"not a number", "StartHTML:x\r\nEndHTML:1\r\nStartFragment:1\r\nEndFragment:1\r\n"},
    };
    for (const auto& [name, payload] : rows) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(parseCfHtmlOffsets(payload));
        EXPECT_FALSE(htmlFromCfHtml(payload));
    }
}

}  // namespace
}  // namespace quorvel::clipboard
