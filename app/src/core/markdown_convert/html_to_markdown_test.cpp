#include "core/markdown_convert/html_to_markdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quorvel::markdown_convert {
namespace {

struct Case {
    const char* name;
    std::string html;
    std::string expected;
};

void expectConversions(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(htmlToMarkdown(c->html).markdown, c->expected);
    }
}

TEST(HtmlToMarkdown, ConvertsTextAndInlineMarkup) {
    const Case cases[] = {
        {"empty", "", ""},
        {"specials escaped, hash kept", "<p>5 * 3 = $15 | a_b # tag</p>", "5 \\* 3 = \\$15 \\| a\\_b # tag"},
        {"bold keeps spaces outside", "<p>a<b> bold </b>b</p>", "a **bold** b"},
        {"emphasis kinds", "<em>e</em> <cite>c</cite> <del>d</del> <strong>s</strong>", "*e* *c* ~~d~~ **s**"},
        {"empty emphasis", "<p>x<b> </b>y</p>", "x y"},
        {"line start guards", "<p>1999. A year</p><p>-dash</p><p>+plus</p><p>=eq</p><p>#hash</p>",
         "1999\\. A year\n\n\\-dash\n\n\\+plus\n\n\\=eq\n\n\\#hash"},
        {"br in paragraph", "<p>one<br>two</p>", "one\\\ntwo"},
        {"several br give one break", "<p>one<br><br><br>two</p>", "one\\\ntwo"},
        {"br in heading", "<h2>one<br>two</h2>", "## one two"},
        {"empty heading", "<h1> </h1><p>x</p>", "x"},
        {"invisible characters and nbsp", "<p>a\xE2\x80\x8B" "b\xC2\xAD" "c&nbsp;&nbsp;d</p>", "abc d"},
        {"code span", "<p><code>a  *b*</code></p>", "`a *b*`"},
        {"code with backtick", "<p><code>`x</code> and <kbd>a`b</kbd></p>", "`` `x `` and ``a`b``"},
        {"whitespace collapses", "<p>  a \n\t b  </p>", "a b"},
        {"block inside inline context", "<span>a<p>b</p>c</span>", "a\n\nb\n\nc"},
    };
    expectConversions(std::begin(cases), std::end(cases));
}

TEST(HtmlToMarkdown, KeepsOnlySafeLinks) {
    const Case cases[] = {
        {"https link", "<a href=\" https://example.com/a b \">Example</a>", "[Example](<https://example.com/a b>)"},
        {"relative link", "<a href=\"../doc|1.html\">doc</a>", "[doc](<../doc%7C1.html>)"},
        {"fragment", "<a href=\"#top\">top</a>", "[top](<#top>)"},
        {"mailto", "<a href=\"MAILTO:a@b.io\">mail</a>", "[mail](<MAILTO:a@b.io>)"},
        {"javascript dropped", "<a href=\"java\tscript:alert(1)\">click</a>", "click"},
        {"file dropped", "<a href=\"file:///etc/passwd\">file</a>", "file"},
        {"no href", "<a name=x>anchor</a>", "anchor"},
        {"empty label", "<a href=\"https://x.io\"> </a>after", "after"},
        {"link around a div", "<a href=\"https://x.io\"><div>block</div></a>", "block"},
        {"label made one line", "<a href=\"/p\">one<br>two</a>", "[one two](</p>)"},
    };
    expectConversions(std::begin(cases), std::end(cases));
}

TEST(HtmlToMarkdown, KeepsImagesByTheirSource) {
    struct ImageCase {
        const char* name;
        std::string html;
        bool keepRemote;
        std::string expected;
        int remoteCount;
    };
    const ImageCase cases[] = {
        {"remote blocked", "<p>a<img src=\"https://t.io/p.gif\" alt=\"pixel\">b</p>", false, "ab", 1},
        {"remote kept", "<img src=\"https://t.io/p.gif\" alt=\"pixel\">", true, "![pixel](<https://t.io/p.gif>)", 1},
        {"protocol-relative", "<img src=\"//cdn.io/a.png\"><img src=\"http://x/b.png\">", false, "", 2},
        {"file source", "<img src=\"file:///c/a.png\" alt=\"local *file*\">", true, "local \\*file\\*", 0},
        {"relative", "<img src=\"images/a b.png\" alt=\"\">", false, "![](<images/a b.png>)", 0},
        {"content id", "<img src=\"cid:part1@mail\" alt=\"logo\">", false, "![logo](<cid:part1@mail>)", 0},
        {"png data", "<img src=\"data:image/png;base64,aGk=\" alt=\"x\">", false,
         "![x](<data:image/png;base64,aGk=>)", 0},
        {"data of another type", "<img src=\"data:text/html;base64,aGk=\" alt=\"alt\">", true, "alt", 0},
        {"no source", "<img alt=\"nothing\">", true, "", 0},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HtmlMarkdown result = htmlToMarkdown(c.html, {.keepRemoteImages = c.keepRemote});
        EXPECT_EQ(result.markdown, c.expected);
        EXPECT_EQ(result.remoteImageCount, c.remoteCount);
    }
}

TEST(HtmlToMarkdown, ConvertsBlocks) {
    const Case cases[] = {
        {"headings and rule", "<h1>Title</h1><p>text</p><hr><h3>Sub <em>part</em></h3>",
         "# Title\n\ntext\n\n* * *\n\n### Sub *part*"},
        {"pre with no backticks", "<pre>\nint a = 1;\n  b &lt; c\n\n</pre>", "```\nint a = 1;\n  b < c\n```"},
        {"pre with four backticks", "<pre>x ```` y</pre>", "`````\nx ```` y\n`````"},
        {"pre keeps markup text", "<pre><b>bold</b><br>next<script>x</script></pre>", "```\nbold\nnext\n```"},
        {"blockquote", "<blockquote><p>one</p><p>two</p></blockquote>", "> one\n>\n> two"},
        {"empty blockquote", "<blockquote> </blockquote>x", "x"},
        {"nested quote", "<blockquote>a<blockquote>b</blockquote></blockquote>", "> a\n>\n> > b"},
    };
    expectConversions(std::begin(cases), std::end(cases));
}

TEST(HtmlToMarkdown, ConvertsLists) {
    const Case cases[] = {
        {"unordered", "<ul><li>one</li><li>two</li></ul>", "- one\n- two"},
        {"ordered from start", "<ol start=\"5\"><li>a</li><li></li><li>c</li></ol>", "5. a\n6.\n7. c"},
        {"bad start", "<ol start=\"x\"><li>a</li></ol>", "1. a"},
        {"empty unordered item", "<ul><li></li></ul>", "-"},
        {"nested inside item", "<ul><li>a<ul><li>b</li></ul></li></ul>", "- a\n  - b"},
        {"nested in ordered item", "<ol><li>a<ol><li>b</li></ol></li></ol>", "1. a\n   1. b"},
        {"nested directly in list", "<ul><li>a</li><ul><li>b</li></ul></ul>", "- a\n   - b"},
        {"nested list first", "<ul><ul><li>b</li></ul></ul>", "- b"},
        {"item with paragraphs", "<ul><li><p>one</p><p>two</p></li></ul>", "- one\n\n  two"},
        {"text directly in list ignored", "<ul>loose<li>a</li></ul>", "- a"},
        {"menu", "<menu><li>m</li></menu>", "- m"},
    };
    expectConversions(std::begin(cases), std::end(cases));
}

TEST(HtmlToMarkdown, ConvertsTables) {
    const Case cases[] = {
        {"data table",
         "<table><caption>Prices</caption><thead><tr><th>Item</th><th>Cost</th></tr></thead>"
         "<tbody><tr><td>Tea</td><td>$2</td></tr><tr><td>Cake</td></tr></tbody></table>",
         "Prices\n\n| Item | Cost |\n| --- | --- |\n| Tea | \\$2 |\n| Cake |  |"},
        {"colspan", "<table><tr><td colspan=3>wide</td></tr><tr><td>a</td><td>b</td><td>c</td><td>d</td></tr></table>",
         "| wide |  |  |  |\n| --- | --- | --- | --- |\n| a | b | c | d |"},
        {"colspan over the limit", "<table><tr><td colspan=999>x</td></tr></table>", ""},
        {"one column", "<table><tr><td>a</td></tr><tr><td>b</td></tr></table>", "a\n\nb"},
        {"presentation", "<table role=\"presentation\"><tr><td>a</td><td>b</td></tr></table>", "a\n\nb"},
        {"layout cell", "<table><tr><td><div>a</div></td><td>b</td></tr></table>", "a\n\nb"},
        {"no rows", "<table>text</table>", "text"},
        {"first row is the header", "<table><tr><td>a</td><td>b</td></tr></table>", "| a | b |\n| --- | --- |"},
    };
    // The colspan limit row is built separately for readability.
    std::string wide = "| x";
    for (int i = 1; i < 50; ++i) {
        wide += " | ";
    }
    wide += " |\n| ---";
    for (int i = 1; i < 50; ++i) {
        wide += " | ---";
    }
    wide += " |";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = std::string(c.name) == "colspan over the limit" ? wide : c.expected;
        EXPECT_EQ(htmlToMarkdown(c.html).markdown, expected);
    }
}

TEST(HtmlToMarkdown, WritesTablesTooLargeForTableSyntaxCellByCell) {
    // 21 cells of 50 columns pass the column limit; one wide row over many short ones passes the
    // cell limit of the padded grid.
    std::string wide = "<table><tr>";
    std::string expectedWide;
    for (int i = 0; i < 21; ++i) {
        wide += "<td colspan=50>c" + std::to_string(i) + "</td>";
        expectedWide += (i > 0 ? "\n\n" : "") + std::string("c") + std::to_string(i);
    }
    EXPECT_EQ(htmlToMarkdown(wide + "</tr></table>").markdown, expectedWide);

    std::string tall = "<table><tr>";
    for (int i = 0; i < 20; ++i) {
        tall += "<td colspan=50></td>";
    }
    tall += "</tr>";
    const long long rows = kMaxTableCells / kMaxTableColumns;
    for (long long i = 0; i < rows; ++i) {
        tall += "<tr><td>r</td></tr>";
    }
    const std::string markdown = htmlToMarkdown(tall + "</table>").markdown;
    EXPECT_EQ(markdown.find('|'), std::string::npos);
    EXPECT_EQ(static_cast<long long>(std::count(markdown.begin(), markdown.end(), 'r')), rows);
}

TEST(HtmlToMarkdown, DropsHiddenAndSkippedContent) {
    const Case cases[] = {
        {"display none", "<p>a</p><div style=\"DISPLAY: none\">secret</div><p>b</p>", "a\n\nb"},
        {"hidden attribute", "<p>a<span hidden>secret</span>b</p>", "ab"},
        {"visibility", "<span style=\"visibility : hidden\">x</span>y", "y"},
        {"preheader trick", "<div style=\"max-height:0px;overflow:hidden\">preview</div>body", "body"},
        {"max-height alone", "<div style=\"max-height:0\">kept</div>", "kept"},
        {"max-height not zero", "<div style=\"max-height:0.5em;overflow:hidden\">kept</div>", "kept"},
        {"form and its content", "<form><p>field</p><input value=x></form>after", "after"},
        {"scripts, styles, media", "<style>p{}</style><script>x()</script><video>v</video><svg><text>t</text></svg>ok",
         "ok"},
        {"head content", "<html><head><title>T</title></head><body>b</body></html>", "b"},
    };
    expectConversions(std::begin(cases), std::end(cases));
}

TEST(HtmlToMarkdown, FlattensTextNestedTooDeep) {
    std::string html;
    for (int i = 0; i < 250; ++i) {
        html += "<div>";
    }
    html += "<b>deep</b> *text*";
    EXPECT_EQ(htmlToMarkdown(html).markdown, "deep \\*text\\*");
    std::string spans;
    for (int i = 0; i < 250; ++i) {
        spans += "<span>";
    }
    spans += "<b>inline</b>";
    EXPECT_EQ(htmlToMarkdown(spans).markdown, "inline");
}

TEST(HtmlToMarkdown, ConvertsRealWorldSnippets) {
    const Case cases[] = {
        {"newsletter mail",
         R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>.x{color:red}</style></head>
<body><div style="display:none;max-height:0;overflow:hidden">Preview text&zwnj;&nbsp;</div>
<table role="presentation" width="100%"><tr><td align="center">
<img src="https://news.example.com/logo.png" alt="Example News" width="120">
<h1>Weekly digest</h1>
<p>Hello Anna,<br>here is what happened this week.</p>
<p><a href="https://news.example.com/story?id=1&amp;utm=mail">Read the story &rarr;</a></p>
</td></tr></table>
<p style="font-size:11px">You get this because you subscribed. <a href="https://news.example.com/unsub">Unsubscribe</a></p>
<img src="https://t.example.com/open.gif" width="1" height="1">
</body></html>)",
         "![Example News](<https://news.example.com/logo.png>)\n\n"
         "# Weekly digest\n\nHello Anna,\\\nhere is what happened this week.\n\n"
         "[Read the story \xE2\x86\x92](<https://news.example.com/story?id=1&utm=mail>)\n\n"
         "You get this because you subscribed. [Unsubscribe](<https://news.example.com/unsub>)\n\n"
         "![](<https://t.example.com/open.gif>)"},
        {"e-book chapter",
         R"(<?xml version="1.0" encoding="utf-8"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>Ch 1</title></head>
<body><section><h2 class="chapter">Chapter 1<br/>The Start</h2>
<p class="first">It was a <i>dark</i> night&mdash;or so it seemed.</p>
<blockquote><p>&ldquo;Quote,&rdquo; she said.</p></blockquote>
<p><img src="../images/map.jpg" alt="Map of the island"/></p></section></body></html>)",
         "## Chapter 1 The Start\n\nIt was a *dark* night\xE2\x80\x94or so it seemed.\n\n"
         "> \xE2\x80\x9CQuote,\xE2\x80\x9D she said.\n\n![Map of the island](<../images/map.jpg>)"},
        {"reply mail with quote",
         R"(<div dir="ltr">Sounds good, see you at 10.<br><br><div class="gmail_quote"><div>On Mon, Bob wrote:<br></div>
<blockquote class="gmail_quote" style="margin:0 0 0 .8ex;border-left:1px #ccc solid">Can we meet <b>tomorrow</b>?<br>
- Bob</blockquote></div></div>)",
         "Sounds good, see you at 10.\n\nOn Mon, Bob wrote:\n\n> Can we meet **tomorrow**?\\\n> \\- Bob"},
        {"docs page with code",
         R"(<main><h2 id="install">Install</h2><p>Run <code>npm i --save x</code>:</p>
<pre><code class="language-sh">$ npm install
$ npm test
</code></pre><ol><li>Open <kbd>Ctrl</kbd>+<kbd>K</kbd></li><li>Type <em>name</em></li></ol></main>)",
         "## Install\n\nRun `npm i --save x`:\n\n```\n$ npm install\n$ npm test\n```\n\n"
         "1. Open `Ctrl`+`K`\n2. Type *name*"},
    };
    expectConversions(std::begin(cases), std::end(cases));
    // The mail reader blocks remote pictures: the logo and the tracking pixel go, and are counted.
    const HtmlMarkdown blocked = htmlToMarkdown(cases[0].html, {.keepRemoteImages = false});
    EXPECT_EQ(blocked.remoteImageCount, 2);
    EXPECT_TRUE(blocked.markdown.starts_with("# Weekly digest\n\n")) << blocked.markdown;
    EXPECT_TRUE(blocked.markdown.ends_with("[Unsubscribe](<https://news.example.com/unsub>)")) << blocked.markdown;
}

}  // namespace
}  // namespace quorvel::markdown_convert
