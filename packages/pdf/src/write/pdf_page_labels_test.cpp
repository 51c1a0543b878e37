#include "write/pdf_page_labels.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cos/cos_fixture_test_support.h"
#include "security/protect_test_support.h"

namespace quorvel::pdf {
namespace {

using Labels = std::vector<std::string>;

using testing::documentWith;

Labels labelsOf(std::size_t pages, const std::string& catalogEntries,
                const std::map<std::uint32_t, std::string>& objects = {}) {
    return PdfPageLabels::labels(PdfEditDocument::open(documentWith(pages, catalogEntries, objects)));
}

TEST(PdfPageLabelsTest, LabelsEveryPageFromTheRangeInForce) {
    struct Row {
        const char* name;
        std::size_t pages;
        std::string tree;
        Labels labels;
    };
    const std::vector<Row> rows = {
        {"no tree", 3, "", {"1", "2", "3"}},
        {"roman then decimal", 6, "/PageLabels << /Nums [0 << /S /r >> 3 << /S /D >>] >>",
         {"i", "ii", "iii", "1", "2", "3"}},
        {"first range starts late", 4, "/PageLabels << /Nums [2 << /S /D >>] >>", {"1", "2", "1", "2"}},
        {"prefix and decimal", 2, "/PageLabels << /Nums [0 << /S /D /P (A-) /St 1 >>] >>", {"A-1", "A-2"}},
        {"prefix only", 2, "/PageLabels << /Nums [0 << /P (Cover) >>] >>", {"Cover", "Cover"}},
        {"unknown style is prefix only", 1, "/PageLabels << /Nums [0 << /S /X /P (p) >>] >>", {"p"}},
        {"no style no prefix", 2, "/PageLabels << /Nums [0 << >>] >>", {"", ""}},
        {"letters from 27", 2, "/PageLabels << /Nums [0 << /S /A /St 27 >>] >>", {"AA", "BB"}},
        {"lower letters from 53", 1, "/PageLabels << /Nums [0 << /S /a /St 53 >>] >>", {"aaa"}},
        {"roman of zero", 2, "/PageLabels << /Nums [0 << /S /R /St 0 >>] >>", {"0", "I"}},
        {"negative start", 4, "/PageLabels << /Nums [0 << /S /D /St -2 >>] >>", {"-2", "-1", "0", "1"}},
        {"start rounds halves away", 1, "/PageLabels << /Nums [0 << /S /D /St 2.5 >>] >>", {"3"}},
        {"odd Nums drops the last", 2, "/PageLabels << /Nums [0 << /S /R >> 1] >>", {"I", "II"}},
        {"real key rounds", 3, "/PageLabels << /Nums [0 << /S /D >> 1.6 << /S /a >>] >>", {"1", "2", "a"}},
        {"out of order", 4, "/PageLabels << /Nums [2 << /S /A >> 0 << /S /r >>] >>", {"i", "ii", "A", "B"}},
        {"malformed entries skipped", 3,
         "/PageLabels << /Nums [(k) << /S /R >> 0 << /S /D /P 5 /St /x >> 1 7] >>", {"1", "2", "3"}},
        {"UTF-16 prefix", 1, "/PageLabels << /Nums [0 << /P <FEFF00E9002D> /S /D >>] >>", {"\xC3\xA9-1"}},
        {"huge start stays decimal", 1, "/PageLabels << /Nums [0 << /S /R /St 1000000000 >>] >>", {"1000000000"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(labelsOf(row.pages, row.tree), row.labels) << row.name;
    }
}

TEST(PdfPageLabelsTest, RangesAreSortedAcrossKidsAndReadThroughReferences) {
    const auto document = PdfEditDocument::open(documentWith(
        5, "/PageLabels 10 0 R",
        {{10, "<< /Kids [12 0 R 11 0 R 10 0 R] >>"},
         {11, "<< /Nums [0 13 0 R] /Limits [0 0] >>"},
         {12, "<< /Nums [3 << /S /A /P (App-) >>] >>"},
         {13, "<< /S 14 0 R /P 15 0 R /St 16 0 R >>"},
         {14, "/r"},
         {15, "(Intro )"},
         {16, "4"}}));
    const auto ranges = PdfPageLabels::ranges(document);
    ASSERT_EQ(ranges.size(), 2U);
    EXPECT_EQ(ranges[0], (PdfPageLabelRange{0, "r", "Intro ", 4}));
    EXPECT_EQ(ranges[1], (PdfPageLabelRange{3, "A", "App-", 1}));
    EXPECT_EQ(PdfPageLabels::labels(document), (Labels{"Intro iv", "Intro v", "Intro vi", "App-A", "App-B"}));
}

TEST(PdfPageLabelsTest, RomanNumeralsAndLettersSpellTheNumber) {
    struct Row {
        std::int64_t n;
        const char* roman;
    };
    for (const Row& row : {Row{4, "IV"}, Row{9, "IX"}, Row{14, "XIV"}, Row{40, "XL"}, Row{90, "XC"},
                           Row{400, "CD"}, Row{1994, "MCMXCIV"}, Row{3999, "MMMCMXCIX"}, Row{4000, "MMMM"}}) {
        const PdfPageLabelRange range{0, "R", "", row.n};
        EXPECT_EQ(range.labelAt(0), row.roman) << row.n;
    }
    EXPECT_EQ((PdfPageLabelRange{0, "a", "", 26}).labelAt(0), "z");
    EXPECT_EQ((PdfPageLabelRange{0, "A", "", 52}).labelAt(0), "ZZ");
    EXPECT_EQ((PdfPageLabelRange{0, "A", "", -1}).labelAt(0), "-1");
}

// qpdf's JSON lists the same ranges (index, /S, /P, /St) as we read.
TEST(PdfPageLabelsTest, RangesMatchQpdf) {
    if (!testing::haveTool("qpdf") || !testing::haveTool("python3")) {
        GTEST_SKIP() << "qpdf or python3 not installed";
    }
    const testing::ScratchDir dir;
    const std::string path = dir.file("labels.pdf");
    testing::writeBytesTo(path, documentWith(7, "/PageLabels << /Kids [11 0 R 10 0 R] >>",
                                             {{10, "<< /Limits [4 4] /Nums [4 << /S /A /P (B-) /St 3 >>] >>"},
                                              {11, "<< /Limits [0 2] /Nums [0 << /S /r >> 2 << /S /D /St 7 >>] >>"}}));
    const std::string script =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1]))\n"
        "for e in d['pagelabels']:\n"
        "  l=e['label']\n"
        "  print(e['index'], l.get('/S','-'), l.get('/P','u:')[2:], l.get('/St',1))\n";
    testing::writeBytesTo(dir.file("labels.py"), Bytes(script.begin(), script.end()));
    const auto json = testing::runTool("qpdf --json --json-key=pagelabels '" + path + "' > '" + dir.file("l.json") +
                                       "' && python3 '" + dir.file("labels.py") + "' '" + dir.file("l.json") + "'");
    ASSERT_EQ(json.status, 0);
    std::string ours;
    for (const auto& range : PdfPageLabels::ranges(PdfEditDocument::open(testing::readFileBytes(path)))) {
        ours += std::to_string(range.startPage) + " " + (range.style ? "/" + *range.style : "-") + " " +
                range.prefix + " " + std::to_string(range.start) + "\n";
    }
    EXPECT_EQ(ours, json.output);
}

}  // namespace
}  // namespace quorvel::pdf
