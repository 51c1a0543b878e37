#include "text/href_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::text {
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
        {"controls and blanks mixed at both ends", " \x01ht\ttp://x\n \x02", "http://x", "http"},
        {"inner blank stays", "https://x.org/a b", "https://x.org/a b", "https"},
        {"capitals lower-cased", "MailTo:a@b.c", "MailTo:a@b.c", "mailto"},
        {"capitals after leading blanks", "  HTTPS://x", "HTTPS://x", "https"},
        {"scheme characters", "web+app.v-1:x", "web+app.v-1:x", "web+app.v-1"},
        {"scheme with every separator", "a+b.c-d:rest", "a+b.c-d:rest", "a+b.c-d"},
        {"no colon", "x.org/path", "x.org/path", ""},
        {"no colon at all", "noscheme", "noscheme", ""},
        {"starts with a digit", "1x:y", "1x:y", ""},
        {"starts with digits", "1ab:x", "1ab:x", ""},
        {"bad character before colon", "ja va:x", "ja va:x", ""},
        {"tab inside the scheme is removed first", "java\tscript:x", "javascript:x", "javascript"},
        {"relative path", "/a:b", "/a:b", ""},
        {"relative path with a colon later", "/path:x", "/path:x", ""},
        {"empty", "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cleanHref(row.href), row.cleaned);
        EXPECT_EQ(hrefScheme(row.href), row.scheme);
    }
}

}  // namespace
}  // namespace quorvel::text
