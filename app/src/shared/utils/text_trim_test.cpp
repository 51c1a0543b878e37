#include "shared/utils/text_trim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(TextTrimTest, TrimsUnicodeWhiteSpaceOnly) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ASCII blanks", " \t\r\n x y \n", "x y"},
        {"no-break and ideographic spaces", "\u00A0\u3000x\u202F\u2007", "x"},
        {"byte order mark", "\uFEFFx\uFEFF", "x"},
        {"only white space", " \u2028 ", ""},
        {"empty", "", ""},
        {"zero width space is not white space", "\u200Bx", "\u200Bx"},
        {"malformed bytes stay", "\xC3 x \xA9", "\xC3 x \xA9"},
        {"truncated sequence at the end stays", "x \xE3\x80", "x \xE3\x80"},
        {"letter ending in a white space byte pattern", "x\u00E0", "x\u00E0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimWhiteSpace(c.input), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
