#include "text/white_space.h"

#include <gtest/gtest.h>

namespace quorvel::text {
namespace {

TEST(WhiteSpaceTest, UnicodeAndEcmaSetsDifferOnlyInNextLine) {
    const struct {
        const char* name;
        char32_t c;
        bool unicode;
        bool ecma;
    } rows[] = {
        {"tab", 0x09, true, true},
        {"carriage return", 0x0D, true, true},
        {"blank", 0x20, true, true},
        {"next line", 0x85, true, false},
        {"no-break space", 0xA0, true, true},
        {"ogham space mark", 0x1680, true, true},
        {"en quad", 0x2000, true, true},
        {"hair space", 0x200A, true, true},
        {"zero width space", 0x200B, false, false},
        {"line separator", 0x2028, true, true},
        {"paragraph separator", 0x2029, true, true},
        {"narrow no-break space", 0x202F, true, true},
        {"medium mathematical space", 0x205F, true, true},
        {"ideographic space", 0x3000, true, true},
        {"byte order mark", 0xFEFF, true, true},
        {"unit separator", 0x1F, false, false},
        {"letter", U'x', false, false},
        {"mongolian vowel separator", 0x180E, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isUnicodeWhiteSpace(row.c), row.unicode);
        EXPECT_EQ(isEcmaWhiteSpace(row.c), row.ecma);
    }
}

}  // namespace
}  // namespace quorvel::text
