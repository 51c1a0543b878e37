#include "core/markdown_convert/html_source_name.h"

#include <gtest/gtest.h>

namespace quorvel::markdown_convert {
namespace {

TEST(IsHtmlSource, LooksAtTheLastExtensionOnly) {
    struct Case {
        std::optional<std::string_view> name;
        bool expected;
    };
    const Case cases[] = {
        {"index.html", true},    {"/books/CHAPTER1.XHTML", true}, {"page.htm", true},
        {"page.html.txt", false}, {"README", false},             {std::nullopt, false},
        {".html", true},         {"page.shtml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        EXPECT_EQ(isHtmlSource(c.name), c.expected);
    }
}

}  // namespace
}  // namespace quorvel::markdown_convert
