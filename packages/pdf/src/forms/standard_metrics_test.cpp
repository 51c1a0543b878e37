#include "forms/standard_metrics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "write/pdf_standard_font.h"

namespace quorvel::pdf {
namespace {

using Family = StandardMetrics::Family;

TEST(StandardMetricsTest, ForNamePicksFamilyAndBoldWidths) {
    struct Row {
        std::string name;
        Family family;
        bool boldWidths;
    };
    const std::vector<Row> rows{
        {"ZaDb", Family::helvetica, false},
        {"Helv", Family::helvetica, false},
        {"", Family::helvetica, false},
        {"Helvetica-Oblique", Family::helvetica, false},
        {"HeBo", Family::helvetica, true},
        {"Helvetica-BoldOblique", Family::helvetica, true},
        {"Arial,Bold", Family::helvetica, true},
        {"LIMBO", Family::helvetica, true},  // ends with "bo"
        {"SansSerif", Family::helvetica, false},
        {"SansSerif-Bold", Family::helvetica, true},
        {"TiRo", Family::times, false},
        {"TiBo", Family::times, false},
        {"Times-Bold", Family::times, false},
        {"times new roman", Family::times, false},
        {"DejaVuSerif", Family::times, false},
        {"Cour", Family::courier, false},
        {"COURIER-BOLD", Family::courier, false},
        {"MonoBold", Family::courier, false},
        {"TimesMono", Family::courier, false},  // the Courier test comes first
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const StandardMetrics metrics = StandardMetrics::forName(row.name);
        EXPECT_EQ(metrics.family(), row.family);
        EXPECT_EQ(metrics.boldWidths(), row.boldWidths);
    }
}

TEST(StandardMetricsTest, FamilyRecordsCarryTheirVerticalMetricsAndFixedWidth) {
    struct Row {
        std::string name;
        int ascent;
        int descent;
        std::optional<int> fixedWidth;
    };
    const std::vector<Row> rows{
        {"Cour", 629, -157, 600},
        {"TiRo", 683, -217, std::nullopt},
        {"Helv", 718, -207, std::nullopt},
        {"HeBo", 718, -207, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const StandardMetrics metrics = StandardMetrics::forName(row.name);
        EXPECT_EQ(metrics.ascent(), row.ascent);
        EXPECT_EQ(metrics.descent(), row.descent);
        EXPECT_EQ(metrics.fixedWidth(), row.fixedWidth);
    }
}

TEST(StandardMetricsTest, ValuesCompareByRecord) {
    EXPECT_EQ(StandardMetrics::forName("Helv"), StandardMetrics::forName("Arial"));
    EXPECT_EQ(StandardMetrics::forName("Times-Bold"), StandardMetrics::forName("TiRo"));
    EXPECT_FALSE(StandardMetrics::forName("Helv") == StandardMetrics::forName("HeBo"));
    EXPECT_FALSE(StandardMetrics::forName("Cour") == StandardMetrics::forName("TiRo"));
}

TEST(StandardMetricsTest, WidthsOfCodes) {
    struct Row {
        std::string label;
        std::string font;
        std::uint8_t code;
        double width;
    };
    const std::vector<Row> rows{
        // Printable ASCII from each family's own table.
        {"quotesingle", "Helv", 39, 191},
        {"quotesingle", "HeBo", 39, 238},
        {"quotesingle", "TiRo", 39, 180},
        {"space", "Helv", 32, 278},
        {"space", "HeBo", 32, 278},
        {"space", "TiRo", 32, 250},
        {"tilde, last table entry", "Helv", 126, 584},
        {"e", "TiRo", 'e', 444},
        // Windows-1252 characters: Helvetica's widths, 556 for bytes without a character.
        {"euro", "Helv", 128, 556},
        {"ellipsis", "Helv", 133, 1000},
        {"bullet", "HeBo", 149, 350},
        {"trademark", "Helv", 153, 1000},
        {"unassigned 129", "Helv", 129, 556},
        {"unassigned 141", "Helv", 141, 556},
        {"unassigned 143", "HeBo", 143, 556},
        {"unassigned 144", "Helv", 144, 556},
        {"unassigned 157", "Helv", 157, 556},
        // 160-191: the shared table, also for the bold face.
        {"no-break space", "Helv", 160, 278},
        {"copyright", "Helv", 169, 737},
        {"soft hyphen", "HeBo", 173, 333},
        {"degree", "HeBo", 176, 400},
        {"questiondown", "Helv", 191, 611},
        // Times: 128-191 scaled by 0.9.
        {"euro", "TiRo", 128, 556 * 0.9},
        {"unassigned 129", "TiRo", 129, 556 * 0.9},
        {"ellipsis", "TiRo", 133, 900},
        {"no-break space", "TiRo", 160, 278 * 0.9},
        {"degree", "TiRo", 176, 360},
        // 192-255: the base letter of the record's own table, unscaled.
        {"Agrave", "Helv", 192, 667},
        {"Agrave", "HeBo", 192, 722},
        {"Agrave", "TiRo", 192, 722},
        {"eacute", "Helv", 233, 556},
        {"eacute", "TiRo", 233, 444},
        {"igrave as i", "Helv", 236, 222},
        {"Ntilde", "HeBo", 209, 722},
        {"ydieresis", "TiRo", 255, 500},
        // Letters without a base letter: Helvetica's own width, scaled for Times.
        {"AE", "Helv", 198, 1000},
        {"AE", "HeBo", 198, 1000},
        {"AE", "TiRo", 198, 900},
        {"multiply", "Helv", 215, 584},
        {"germandbls", "TiRo", 223, 611 * 0.9},
        {"thorn", "Helv", 254, 556},
        // No glyph.
        {"control", "Helv", 9, 0},
        {"delete", "TiRo", 127, 0},
        // Courier: one width for every code.
        {"space", "Cour", 32, 600},
        {"euro", "Cour", 128, 600},
        {"unassigned", "Cour", 129, 600},
        {"AE", "Cour", 198, 600},
        {"control", "Cour", 0, 600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.font + " " + row.label + " (" + std::to_string(row.code) + ")");
        EXPECT_DOUBLE_EQ(StandardMetrics::width(StandardMetrics::forName(row.font), row.code), row.width);
    }
}

TEST(StandardMetricsTest, PrintableAsciiMatchesTheWriterTables) {
    struct Row {
        std::string font;
        PdfStandardFont face;
    };
    const std::vector<Row> rows{
        {"Helv", PdfStandardFont::helvetica},
        {"HeBo", PdfStandardFont::helveticaBold},
        {"TiRo", PdfStandardFont::timesRoman},
        {"Times-Bold", PdfStandardFont::timesRoman},
    };
    for (const Row& row : rows) {
        const StandardMetrics metrics = StandardMetrics::forName(row.font);
        for (int code = 32; code <= 126; ++code) {
            SCOPED_TRACE(row.font + " code " + std::to_string(code));
            EXPECT_DOUBLE_EQ(StandardMetrics::width(metrics, static_cast<std::uint8_t>(code)),
                             *widthOf(row.face, static_cast<char32_t>(code)));
        }
    }
}

TEST(StandardMetricsTest, AccentedLettersMeasureAsTheirBase) {
    const std::vector<std::string> fonts{"Helv", "HeBo", "TiRo"};
    const std::vector<std::pair<std::string, char>> letters{
        {"ÀÁÂÃÄÅ", 'A'}, {"Ç", 'C'}, {"ÈÉÊË", 'E'}, {"ÌÍÎÏ", 'I'}, {"Ñ", 'N'}, {"ÒÓÔÕÖ", 'O'},
        {"ÙÚÛÜ", 'U'},   {"Ý", 'Y'}, {"àáâãäå", 'a'}, {"ç", 'c'}, {"èéêë", 'e'}, {"ìíîï", 'i'},
        {"ñ", 'n'},      {"òóôõö", 'o'}, {"ùúûü", 'u'}, {"ýÿ", 'y'},
    };
    for (const std::string& font : fonts) {
        const StandardMetrics metrics = StandardMetrics::forName(font);
        for (const auto& [accented, base] : letters) {
            // Each accented letter is two UTF-8 bytes.
            for (std::size_t i = 0; i < accented.size(); i += 2) {
                const std::string letter = accented.substr(i, 2);
                SCOPED_TRACE(font + " " + letter);
                const auto code = StandardMetrics::winAnsiCode(letter);
                ASSERT_TRUE(code.has_value());
                EXPECT_DOUBLE_EQ(StandardMetrics::width(metrics, *code),
                                 StandardMetrics::width(metrics, static_cast<std::uint8_t>(base)));
            }
        }
    }
}

TEST(StandardMetricsTest, WinAnsiCodeOfOneCodePoint) {
    struct Row {
        std::string label;
        std::string text;
        std::optional<std::uint8_t> code;
    };
    const std::vector<Row> rows{
        {"empty", "", std::nullopt},
        {"two letters", "ab", std::nullopt},
        {"letter and combining accent", "e\u0301", std::nullopt},
        {"letter", "A", 65},
        {"tilde", "~", 126},
        {"tab", "\t", std::nullopt},
        {"delete", "\x7f", std::nullopt},
        {"euro", "€", 128},
        {"Y dieresis", "Ÿ", 159},
        {"trademark", "™", 153},
        {"no-break space", "\u00a0", 160},
        {"e acute", "é", 233},
        {"y dieresis", "ÿ", 255},
        {"C1 control", "\u0085", std::nullopt},
        {"CJK", "中", std::nullopt},
        {"emoji", "\U0001F600", std::nullopt},
        {"malformed byte", "\xff", std::nullopt},
        {"truncated sequence", "\xc3", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(StandardMetrics::winAnsiCode(row.text), row.code);
    }
}

}  // namespace
}  // namespace quorvel::pdf
