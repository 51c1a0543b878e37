#include "cos/pdf_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cos/pdf_text_string.h"

namespace quorvel::pdf {
namespace {

Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(PdfTextTest, EncodeChoosesOneByteOrUtf16) {
    struct Row {
        const char* name;
        std::string text;
        Bytes expected;
    };
    const std::vector<Row> rows = {
        {"ascii", "Hello, world", bytes("Hello, world")},
        {"controls allowed", "a\tb\nc\rd", bytes("a\tb\nc\rd")},
        {"latin1", "caf\u00E9 \u00A1\u00FF", Bytes{'c', 'a', 'f', 0xE9, ' ', 0xA1, 0xFF}},
        {"empty", "", Bytes{}},
        {"soft hyphen", "a\u00ADb", Bytes{0xFE, 0xFF, 0, 'a', 0, 0xAD, 0, 'b'}},
        {"no-break space", "\u00A0", Bytes{0xFE, 0xFF, 0, 0xA0}},
        {"bullet", "\u2022", Bytes{0xFE, 0xFF, 0x20, 0x22}},
        {"delete", "\x7F", Bytes{0xFE, 0xFF, 0, 0x7F}},
        {"form feed", "\f", Bytes{0xFE, 0xFF, 0, 0x0C}},
        {"astral", "\U0001F600", Bytes{0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}},
        {"malformed utf8", "\xC3", Bytes{0xFE, 0xFF, 0xFF, 0xFD}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PdfText::encode(row.text), row.expected) << row.name;
    }
}

TEST(PdfTextTest, DecodeByMarkOrPdfDocEncoding) {
    struct Row {
        const char* name;
        Bytes input;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"utf16be", Bytes{0xFE, 0xFF, 0, 'A', 0x20, 0xAC}, "A\u20AC"},
        {"utf16be pair", Bytes{0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}, "\U0001F600"},
        {"utf16be lone surrogate", Bytes{0xFE, 0xFF, 0xD8, 0x3D, 0, 'x'}, "\uFFFDx"},
        {"utf16be odd byte", Bytes{0xFE, 0xFF, 0, 'A', 0}, "A"},
        {"utf16le", Bytes{0xFF, 0xFE, 'A', 0, 0xAC, 0x20}, "A\u20AC"},
        {"utf8", Bytes{0xEF, 0xBB, 0xBF, 0xC3, 0xA9}, "\u00E9"},
        {"utf8 malformed", Bytes{0xEF, 0xBB, 0xBF, 'a', 0xC3, 'b', 0xFF}, "a\uFFFDb\uFFFD"},
        {"utf8 overlong", Bytes{0xEF, 0xBB, 0xBF, 0xC0, 0x80}, "\uFFFD"},
        {"pdfdoc ascii", bytes("Title"), "Title"},
        {"pdfdoc specials", Bytes{0x18, 0x1F, 0x80, 0x83, 0x92, 0x9E, 0xA0}, "\u02D8\u02DC\u2022\u2026\u2122\u017E\u20AC"},
        {"pdfdoc latin1", Bytes{0xE9, 0xFF, 0xA1}, "\u00E9\u00FF\u00A1"},
        {"pdfdoc undefined", Bytes{0x00, 0x0C, 0x7F, 0x9F, 0xAD}, "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"pdfdoc controls", Bytes{'\t', '\n', '\r'}, "\t\n\r"},
        {"single FE", Bytes{0xFE}, "\u00FE"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PdfText::decodeBytes(row.input), row.expected) << row.name;
    }
}

// Every character reads back as written, whichever branch encode takes.
TEST(PdfTextTest, EncodeDecodeRoundTrip) {
    const std::vector<std::string> texts = {
        "plain", "caf\u00E9", "soft\u00ADhyphen", "\u2022 bullet", "\u00A0", "tab\there", "\U0001F600 emoji", "",
        "\u02D8\u20AC\uFB01",
    };
    for (const auto& t : texts) {
        EXPECT_EQ(PdfText::decodeBytes(PdfText::encode(t)), t) << t;
    }
    for (int cp = 1; cp < 0x800; ++cp) {
        std::string t;
        if (cp < 0x80) {
            t.push_back(static_cast<char>(cp));
        } else {
            t.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            t.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        EXPECT_EQ(PdfText::decodeBytes(PdfText::encode(t)), t) << cp;
    }
}

TEST(PdfTextTest, PdfDocTableSelfConsistent) {
    // Bytes that encode writes for themselves decode to themselves.
    for (int b = 0; b < 256; ++b) {
        const bool oneByte = b == 9 || b == 10 || b == 13 || (b >= 32 && b <= 126) || (b >= 161 && b != 0xAD);
        if (oneByte) {
            EXPECT_EQ(PdfText::pdfDocCodePoint(static_cast<std::uint8_t>(b)), static_cast<char32_t>(b)) << b;
        }
    }
}

TEST(PdfTextTest, TextStringObjects) {
    const CosString s = PdfTextString::encode("\u2022");
    EXPECT_FALSE(s.hex);
    EXPECT_EQ(s.bytes, (Bytes{0xFE, 0xFF, 0x20, 0x22}));
    EXPECT_EQ(PdfTextString::decode(CosObject(s)), "\u2022");
    EXPECT_EQ(PdfTextString::decode(CosObject::name("x")), std::nullopt);
    EXPECT_EQ(PdfTextString::decodeBytes(bytes("ok")), "ok");
}

}  // namespace
}  // namespace quorvel::pdf
