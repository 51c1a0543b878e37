#include "core/markdown_convert/html_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::markdown_convert {
namespace {

// The tree below the body as a compact text: elements as tag(children), text quoted.
std::string outline(const HtmlDocument& document, std::size_t index) {
    const HtmlNode& node = document.node(index);
    if (node.isText()) {
        return "'" + node.text + "'";
    }
    if (!node.isElement() && node.kind != HtmlNodeKind::Document) {
        return "#";
    }
    std::string out = node.isElement() ? node.tag : std::string();
    if (!node.children.empty()) {
        out += "(";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0) {
                out += " ";
            }
            out += outline(document, node.children[i]);
        }
        out += ")";
    }
    return out;
}

std::string bodyOutline(std::string_view html) {
    const HtmlDocument document = parseHtml(html);
    return document.body() ? outline(document, *document.body()) : "no body";
}

TEST(HtmlParser, RepairsMarkupLikeABrowser) {
    struct Case {
        const char* name;
        const char* html;
        const char* expected;
    };
    const Case cases[] = {
        {"implied body", "<title>T</title>Hello", "body('Hello')"},
        {"explicit structure", "<!DOCTYPE html><html><head><style>p{}</style></head><body><p>x</p></body></html>",
         "body(p('x'))"},
        {"paragraph closed by block", "<p>one<div>two</div>", "body(p('one') div('two'))"},
        {"list items close each other", "<ul><li>a<li>b</ul>", "body(ul(li('a') li('b')))"},
        {"cells and rows close", "<table><tr><td>1<td>2<tr><td>3</table>",
         "body(table(tr(td('1') td('2')) tr(td('3'))))"},
        {"implied row", "<table><td>x</td></table>", "body(table(tr(td('x'))))"},
        {"void elements", "a<br>b<img src=x>c<hr>", "body('a' br 'b' img 'c' hr)"},
        {"stray end tags", "</span>a</div>b", "body('ab')"},
        {"phrasing end closes inner", "<b><i>x</b>y", "body(b(i('x')) 'y')"},
        {"end tag of br", "a</br>b", "body('a' br 'b')"},
        {"raw text", "<p>x</p><script>if (a<b) {}</p></SCRIPT >z", "body(p('x') script('if (a<b) {}</p>') 'z')"},
        {"raw text before the body stays out of it", "<script>x()</script>z", "body('z')"},
        {"entities", "&lt;&amp;&copy&#65;&#x42;&bogus; &amp", "body('<&\xC2\xA9" "AB&bogus; &')"},
        {"literal less-than", "1 < 2 <3", "body('1 < 2 <3')"},
        {"comments", "a<!-- c -->b<!-->c", "body('a' # 'b' # 'c')"},
        {"pre drops first newline", "<pre>\ncode</pre>", "body(pre('code'))"},
        {"self-closing svg", "<svg/>after", "body(svg 'after')"},
        {"self-closing div is not", "<div/>inside", "body(div('inside'))"},
        {"nested anchors", "<a href=1>one<a href=2>two", "body(a('one') a('two'))"},
        {"cut tag dropped", "text<div class=", "body('text')"},
        {"crlf", "a\r\nb\rc", "body('a\nb\nc')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bodyOutline(c.html), c.expected);
    }
}

TEST(HtmlParser, ReadsAttributesInEveryForm) {
    const HtmlDocument document =
        parseHtml(R"(<IMG SRC="a&amp;b.png" alt='it&apos;s' data-x=plain hidden title="&notit;" title=second>)");
    const HtmlNode& image = document.node(document.node(*document.body()).children.at(0));
    EXPECT_EQ(image.tag, "img");
    EXPECT_EQ(*image.attribute("src"), "a&b.png");
    EXPECT_EQ(*image.attribute("alt"), "it's");
    EXPECT_EQ(*image.attribute("data-x"), "plain");
    EXPECT_EQ(*image.attribute("hidden"), "");
    EXPECT_EQ(*image.attribute("title"), "&notit;") << "no legacy reference before a letter, first one wins";
}

TEST(HtmlParser, StaysWithinItsLimits) {
    std::string deep;
    for (std::size_t i = 0; i < kMaxHtmlOpenElements * 4; ++i) {
        deep += "<span>";
    }
    deep += "x";
    const HtmlDocument nested = parseHtml(deep);
    std::size_t depth = 0;
    for (std::size_t index = nested.size() - 1; index != HtmlDocument::kDocument; index = nested.node(index).parent) {
        ++depth;
    }
    EXPECT_LE(depth, kMaxHtmlOpenElements + 1);

    std::string many;
    for (std::size_t i = 0; i < kMaxHtmlNodes; ++i) {
        many += "<b>";
    }
    EXPECT_LE(parseHtml(many).size(), kMaxHtmlNodes);
}

}  // namespace
}  // namespace quorvel::markdown_convert
