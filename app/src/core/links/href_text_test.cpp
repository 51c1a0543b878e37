#include "core/links/href_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::links {
namespace {

struct HrefRow {
    const char* name;
    std::string href;
    std::string cleaned;
    std::string scheme;
};

TEST(HrefTextTest, CleansAndReadsTheScheme) {
    const HrefRow rows[] = {
        {"clean link", "https://x.org", "https://x.org", "https"},
        {"blanks, tab and line feed", " \thttps://x.\torg/a\n", "https://x.org/a", "https"},
        {"controls at both ends", std::string("\x01\x1F https://x.org \x00", 18), "https://x.org", "https"},
        {"inner blank stays", "https://x.org/a b", "https://x.org/a b", "https"},
        {"capitals lower-cased", "MailTo:a@b.c", "MailTo:a@b.c", "mailto"},
        {"scheme characters", "web+app.v-1:x", "web+app.v-1:x", "web+app.v-1"},
        {"no colon", "x.org/path", "x.org/path", ""},
        {"starts with a digit", "1x:y", "1x:y", ""},
        {"bad character before colon", "ja va:x", "ja va:x", ""},
        {"tab inside the scheme is removed first", "java\tscript:x", "javascript:x", "javascript"},
        {"relative path", "/a:b", "/a:b", ""},
        {"empty", "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cleanHref(row.href), row.cleaned);
        EXPECT_EQ(hrefScheme(row.href), row.scheme);
    }
}

}  // namespace
}  // namespace quorvel::links
