#include "core/markdown_convert/plain_text_to_markdown.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::markdown_convert {
namespace {

TEST(PlainTextToMarkdown, KeepsLinesParagraphsAndQuotes) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"lines of a paragraph", "Hi Anna,\nthanks for the file.", "Hi Anna,\\\nthanks for the file."},
        {"paragraphs", "First.\r\n\r\nSecond.\rThird.", "First.\n\nSecond.\\\nThird."},
        {"quoted reply",
         "Sounds good.\n\nOn Monday Bob wrote:\n> Can we meet?\n> > Earlier: maybe\n> Thanks",
         "Sounds good.\n\nOn Monday Bob wrote:\n\n> Can we meet?\n\n> > Earlier: maybe\n\n> Thanks"},
        {"quote markers with spaces", "   >>text\n>  indented", "> > text\n\n> indented"},
        {"numbered line", "1. not a list\n2) nor this", "1\\. not a list\\\n2\\) nor this"},
        {"markdown characters", "*bold* _under_ `code` # hash", "\\*bold\\* \\_under\\_ \\`code\\` # hash"},
        {"heading-like line", "# not a heading\n- nor a bullet", "\\# not a heading\\\n\\- nor a bullet"},
        {"only blank lines", "\n  \n\t\n", ""},
        {"trailing blanks", "a   \n\n\n\nb\t", "a\n\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainTextToMarkdown(c.text), c.expected);
    }
}

TEST(PlainTextToMarkdown, MakesLinksOfAddresses) {
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {"web address ending a sentence", "See https://example.com/a_b.",
         "See [https\\://example.com/a\\_b](<https://example.com/a_b>)."},
        {"www address", "Visit www.example.org, please",
         "Visit [www.example.org](<https://www.example.org>), please"},
        {"bare e-mail", "Mail anna.b+x@mail.example.co.uk!",
         "Mail [anna.b+x\\@mail.example.co.uk](<mailto:anna.b+x@mail.example.co.uk>)!"},
        {"mailto", "(mailto:bob@example.com)", "([mailto\\:bob\\@example.com](<mailto:bob@example.com>))"},
        {"address in angle brackets", "<https://x.io/p?a=1|2>", "\\<[https\\://x.io/p?a=1\\|2](<https://x.io/p?a=1%7C2>)\\>"},
        {"no top-level domain", "user@localhost and a@b.c", "user@localhost and a@b.c"},
        {"two links", "a@b.io or http://c.de", "[a\\@b.io](<mailto:a@b.io>) or [http\\://c.de](<http://c.de>)"},
        {"bare prefix is text", "http:// and www.", "http:// and www."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linkify(c.line), c.expected);
    }
}

TEST(PlainTextToMarkdown, LinksInsideQuotedLines) {
    EXPECT_EQ(plainTextToMarkdown("> see www.a.io"), "> see [www.a.io](<https://www.a.io>)");
}

}  // namespace
}  // namespace quorvel::markdown_convert
