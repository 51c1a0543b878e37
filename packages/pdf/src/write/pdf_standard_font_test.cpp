#include "write/pdf_standard_font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

// Adobe glyph names of the WinAnsi characters, independent of the tables under test.
const std::map<char32_t, std::string>& winAnsiGlyphNames() {
    static const std::map<char32_t, std::string> names = [] {
        std::map<char32_t, std::string> out;
        const char* ascii =
            "space exclam quotedbl numbersign dollar percent ampersand quotesingle parenleft parenright asterisk "
            "plus comma hyphen period slash zero one two three four five six seven eight nine colon semicolon "
            "less equal greater question at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z bracketleft "
            "backslash bracketright asciicircum underscore grave a b c d e f g h i j k l m n o p q r s t u v w x "
            "y z braceleft bar braceright asciitilde";
        const char* latin1 =
            "space exclamdown cent sterling currency yen brokenbar section dieresis copyright ordfeminine "
            "guillemotleft logicalnot hyphen registered macron degree plusminus twosuperior threesuperior acute "
            "mu paragraph periodcentered cedilla onesuperior ordmasculine guillemotright onequarter onehalf "
            "threequarters questiondown Agrave Aacute Acircumflex Atilde Adieresis Aring AE Ccedilla Egrave "
            "Eacute Ecircumflex Edieresis Igrave Iacute Icircumflex Idieresis Eth Ntilde Ograve Oacute "
            "Ocircumflex Otilde Odieresis multiply Oslash Ugrave Uacute Ucircumflex Udieresis Yacute Thorn "
            "germandbls agrave aacute acircumflex atilde adieresis aring ae ccedilla egrave eacute ecircumflex "
            "edieresis igrave iacute icircumflex idieresis eth ntilde ograve oacute ocircumflex otilde odieresis "
            "divide oslash ugrave uacute ucircumflex udieresis yacute thorn ydieresis";
        std::istringstream a(ascii);
        std::string word;
        for (char32_t cp = 32; a >> word; ++cp) {
            out[cp] = word;
        }
        std::istringstream l(latin1);
        for (char32_t cp = 160; l >> word; ++cp) {
            out[cp] = word;
        }
        const std::pair<char32_t, const char*> cp1252[] = {
            {0x20AC, "Euro"},         {0x201A, "quotesinglbase"}, {0x0192, "florin"},       {0x201E, "quotedblbase"},
            {0x2026, "ellipsis"},     {0x2020, "dagger"},         {0x2021, "daggerdbl"},    {0x02C6, "circumflex"},
            {0x2030, "perthousand"},  {0x0160, "Scaron"},         {0x2039, "guilsinglleft"}, {0x0152, "OE"},
            {0x017D, "Zcaron"},       {0x2018, "quoteleft"},      {0x2019, "quoteright"},   {0x201C, "quotedblleft"},
            {0x201D, "quotedblright"}, {0x2022, "bullet"},        {0x2013, "endash"},       {0x2014, "emdash"},
            {0x02DC, "tilde"},        {0x2122, "trademark"},      {0x0161, "scaron"},       {0x203A, "guilsinglright"},
            {0x0153, "oe"},           {0x017E, "zcaron"},         {0x0178, "Ydieresis"}};
        for (const auto& [cp, name] : cp1252) {
            out[cp] = name;
        }
        return out;
    }();
    return names;
}

// Glyph widths by PostScript name from one of groff's devps font descriptions (charset lines:
// name, metrics, type, code, glyph name).
std::map<std::string, int> groffWidths(const std::filesystem::path& file) {
    std::map<std::string, int> widths;
    std::ifstream in(file);
    std::string line;
    bool charset = false;
    while (std::getline(in, line)) {
        if (line == "charset") {
            charset = true;
            continue;
        }
        if (!charset) {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream fs(line);
        for (std::string f; std::getline(fs, f, '\t');) {
            fields.push_back(f);
        }
        if (fields.size() >= 5) {
            widths.emplace(fields[4], std::stoi(fields[1].substr(0, fields[1].find(','))));
        }
    }
    return widths;
}

TEST(PdfStandardFontTest, CoversExactlyTheWinAnsiCharacters) {
    EXPECT_EQ(winAnsiGlyphNames().size(), 218u);
    for (char32_t cp = 0; cp < 0x3000; ++cp) {
        const bool mapped = winAnsiGlyphNames().contains(cp);
        SCOPED_TRACE(static_cast<unsigned>(cp));
        EXPECT_EQ(winAnsiByte(cp).has_value(), mapped);
        for (const PdfStandardFont face : {PdfStandardFont::helvetica, PdfStandardFont::timesBoldItalic,
                                           PdfStandardFont::courierBold}) {
            EXPECT_EQ(widthOf(face, cp).has_value(), mapped);
        }
    }
}

TEST(PdfStandardFontTest, WidthsMatchGroffDescriptionsOfTheAdobeMetrics) {
    const std::filesystem::path dir = "/usr/share/groff/1.22.4/font/devps";
    if (!std::filesystem::exists(dir / "HR")) {
        GTEST_SKIP() << "groff PostScript font descriptions not installed";
    }
    const std::pair<PdfStandardFont, const char*> faces[] = {
        {PdfStandardFont::helvetica, "HR"},  {PdfStandardFont::helveticaOblique, "HI"},
        {PdfStandardFont::helveticaBold, "HB"}, {PdfStandardFont::helveticaBoldOblique, "HBI"},
        {PdfStandardFont::timesRoman, "TR"}, {PdfStandardFont::timesBold, "TB"},
        {PdfStandardFont::timesItalic, "TI"}, {PdfStandardFont::timesBoldItalic, "TBI"}};
    for (const auto& [face, file] : faces) {
        const auto widths = groffWidths(dir / file);
        ASSERT_FALSE(widths.empty()) << file;
        for (const auto& [cp, glyph] : winAnsiGlyphNames()) {
            if (cp == 0xB5) {
                continue;  // groff's AFM revision changed the micro sign; checked below
            }
            const auto it = widths.find(glyph);
            ASSERT_NE(it, widths.end()) << file << " lacks " << glyph;
            EXPECT_EQ(widthOf(face, cp), it->second) << postScriptName(face) << " " << glyph;
        }
    }
}

TEST(PdfStandardFontTest, KnownWidths) {
    struct Row {
        PdfStandardFont face;
        char32_t cp;
        int width;
    };
    const Row rows[] = {
        {PdfStandardFont::helvetica, U' ', 278},      {PdfStandardFont::helvetica, U'A', 667},
        {PdfStandardFont::helvetica, U'W', 944},      {PdfStandardFont::helvetica, U'a', 556},
        {PdfStandardFont::helvetica, U'i', 222},      {PdfStandardFont::timesRoman, U' ', 250},
        {PdfStandardFont::timesRoman, U'A', 722},     {PdfStandardFont::timesRoman, U'a', 444},
        {PdfStandardFont::timesBold, U'&', 833},      {PdfStandardFont::helvetica, 0x20AC, 556},
        {PdfStandardFont::helveticaBoldOblique, 0x20AC, 556}, {PdfStandardFont::timesItalic, 0x20AC, 500},
        {PdfStandardFont::helvetica, 0xA0, 278},      {PdfStandardFont::helvetica, 0xAD, 333},
        {PdfStandardFont::helvetica, 0xE9, 556},      {PdfStandardFont::helvetica, 0x0160, 667},
        {PdfStandardFont::helvetica, 0x0178, 667},    {PdfStandardFont::helvetica, 0xB5, 556},
        {PdfStandardFont::timesRoman, 0xB5, 500},     {PdfStandardFont::timesBold, 0xB5, 556},
        {PdfStandardFont::timesItalic, 0xB5, 500},    {PdfStandardFont::timesBoldItalic, 0xB5, 576},
        {PdfStandardFont::helveticaBold, 0xB5, 611},  {PdfStandardFont::courier, U'i', 600},
        {PdfStandardFont::courierBoldOblique, 0x2014, 600},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(widthOf(row.face, row.cp), row.width)
            << postScriptName(row.face) << " U+" << std::hex << static_cast<unsigned>(row.cp);
    }
}

TEST(PdfStandardFontTest, WinAnsiBytes) {
    const std::pair<char32_t, int> rows[] = {{U'A', 65},    {0xE9, 233},   {0x20AC, 128}, {0x201A, 130},
                                             {0x0192, 131}, {0x0178, 159}, {0xA0, 160},   {0x7F, -1},
                                             {0x1F, -1},    {0x81, -1},    {0x9D, -1},    {0x4E2D, -1}};
    for (const auto& [cp, byte] : rows) {
        const auto got = winAnsiByte(cp);
        EXPECT_EQ(got ? int{*got} : -1, byte) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(PdfStandardFontTest, NamesAndSymbolFaces) {
    EXPECT_EQ(postScriptName(PdfStandardFont::helveticaBoldOblique), "Helvetica-BoldOblique");
    EXPECT_EQ(postScriptName(PdfStandardFont::timesRoman), "Times-Roman");
    EXPECT_EQ(postScriptName(PdfStandardFont::zapfDingbats), "ZapfDingbats");
    EXPECT_TRUE(isCourier(PdfStandardFont::courierOblique));
    EXPECT_FALSE(isCourier(PdfStandardFont::timesRoman));
    try {
        (void)widthOf(PdfStandardFont::symbol, U'a');
        FAIL() << "no exception";
    } catch (const PdfFontException& e) {
        EXPECT_EQ(e.message(), "Symbol has no metrics in this writer");
    }
}

TEST(PdfStandardFontTest, VerticalMetrics) {
    EXPECT_DOUBLE_EQ(standardBaselinePerEm(PdfStandardFont::helvetica), 0.931);
    EXPECT_DOUBLE_EQ(standardLineHeightPerEm(PdfStandardFont::helvetica), 1.156);
    EXPECT_DOUBLE_EQ(standardBaselinePerEm(PdfStandardFont::courier), 0.805);
    EXPECT_DOUBLE_EQ(standardLineHeightPerEm(PdfStandardFont::courier), 1.055);
    EXPECT_DOUBLE_EQ(standardLineHeightPerEm(PdfStandardFont::timesItalic), 1.1);
    EXPECT_DOUBLE_EQ(standardBaselinePerEm(PdfStandardFont::symbol), 0.931);
    EXPECT_DOUBLE_EQ(standardLineHeightPerEm(PdfStandardFont::zapfDingbats), 1.156);
}

// A font program with just a table directory, a head and an hhea table.
std::vector<std::uint8_t> fakeFont(std::uint16_t unitsPerEm, std::int16_t ascender, std::int16_t descender,
                                   std::int16_t lineGap) {
    std::vector<std::uint8_t> f(12 + 32 + 54 + 36, 0);
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        f[at] = static_cast<std::uint8_t>(v >> 8);
        f[at + 1] = static_cast<std::uint8_t>(v);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, static_cast<std::uint16_t>(v >> 16));
        put16(at + 2, static_cast<std::uint16_t>(v));
    };
    put16(4, 2);
    const std::string tags = "headhhea";
    for (std::size_t i = 0; i < 2; ++i) {
        std::copy(tags.begin() + static_cast<long>(i * 4), tags.begin() + static_cast<long>(i * 4 + 4),
                  f.begin() + static_cast<long>(12 + 16 * i));
        put32(12 + 16 * i + 8, i == 0 ? 44 : 98);
    }
    put16(44 + 18, unitsPerEm);
    put16(98 + 4, static_cast<std::uint16_t>(ascender));
    put16(98 + 6, static_cast<std::uint16_t>(descender));
    put16(98 + 8, static_cast<std::uint16_t>(lineGap));
    return f;
}

TEST(PdfStandardFontTest, TrueTypeVerticalMetrics) {
    const auto font = fakeFont(1000, 800, -200, 100);
    EXPECT_DOUBLE_EQ(trueTypeBaselinePerEm(font).value_or(-1), 0.9);
    EXPECT_DOUBLE_EQ(trueTypeLineHeightPerEm(font).value_or(-1), 1.1);

    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    auto truncated = font;
    truncated.resize(98 + 8);
    auto directoryCut = font;
    directoryCut.resize(30);
    auto noHhea = font;
    noHhea[12 + 16] = 'x';
    const Row broken[] = {{"empty", {}},
                          {"eleven bytes", std::vector<std::uint8_t>(11, 0)},
                          {"zero units per em", fakeFont(0, 800, -200, 0)},
                          {"hhea cut short", truncated},
                          {"directory cut short", directoryCut},
                          {"no hhea", noHhea}};
    for (const Row& row : broken) {
        EXPECT_FALSE(trueTypeBaselinePerEm(row.bytes)) << row.name;
        EXPECT_FALSE(trueTypeLineHeightPerEm(row.bytes)) << row.name;
    }
}

TEST(StandardFontHandleTest, EncodesWinAnsiBytes) {
    const StandardFontHandle font(PdfStandardFont::helvetica, CosRef{7, 0});
    EXPECT_EQ(font.encode("A\xC3\xA9\xE2\x82\xAC").bytes, (Bytes{65, 233, 128}));
    EXPECT_FALSE(font.encode("x").hex);
    const std::pair<const char*, const char*> failures[] = {
        {"a\nb", "U+000A cannot be shown with Helvetica (WinAnsi); embed a TrueType font"},
        {"\xE4\xB8\xAD", "U+4E2D cannot be shown with Helvetica (WinAnsi); embed a TrueType font"},
        {"\xF0\x9F\x98\x80", "U+1F600 cannot be shown with Helvetica (WinAnsi); embed a TrueType font"},
        {"\xFF", "U+FFFD cannot be shown with Helvetica (WinAnsi); embed a TrueType font"}};
    for (const auto& [text, message] : failures) {
        try {
            (void)font.encode(text);
            ADD_FAILURE() << message;
        } catch (const PdfFontException& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

TEST(StandardFontHandleTest, Measures) {
    const StandardFontHandle helvetica(PdfStandardFont::helvetica, CosRef{1, 0});
    // A 667 + a 556 at 10 pt, plus 0.5 spacing for each of the two characters.
    EXPECT_NEAR(helvetica.measure("Aa", 10, 0.5), 13.23, 1e-9);
    // Without a width, "?" (556) is used.
    EXPECT_DOUBLE_EQ(helvetica.measure("\xE4\xB8\xAD", 1000), 556);
    EXPECT_DOUBLE_EQ(helvetica.measure("", 12, 3), 0);
    const StandardFontHandle courier(PdfStandardFont::courier, CosRef{2, 0});
    EXPECT_DOUBLE_EQ(courier.measure("\xC3\xA9t\xC3\xA9", 10), 18);
}

}  // namespace
}  // namespace quorvel::pdf
