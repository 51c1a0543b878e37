// Merged and split files against qpdf and poppler, with inputs Ghostscript writes at test time.
#include "write/pdf_page_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "write/pdf_page_ops_test_support.h"
#include "write/pdf_writer.h"

namespace quorvel::pdf {
namespace {

using testing::commandOutput;
using testing::haveTool;
using testing::readFileBytes;
using testing::runCommand;

class PdfPageOpsToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"gs", "qpdf", "pdfinfo", "pdftotext"}) {
            if (!haveTool(tool)) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-pages-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) {
            std::filesystem::remove_all(dir_);
        }
    }

    // A file of one page per text, written by Ghostscript.
    std::string makeInput(const std::string& name, const std::vector<std::string>& pages) const {
        std::string program;
        for (const std::string& text : pages) {
            program += "/Helvetica findfont 14 scalefont setfont 72 720 moveto (" + text + ") show showpage ";
        }
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(runCommand("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOutputFile=" + path + " -c '" + program +
                               "'"));
        return path;
    }

    std::string write(const std::string& name, const PdfEditDocument& document) const {
        const std::string path = (dir_ / name).string();
        writeFileAtomically(path, document.save());
        return path;
    }

    static std::string text(const std::string& path) { return commandOutput("pdftotext -layout " + path + " -"); }
    static std::string pages(const std::string& path) {
        return commandOutput("pdfinfo " + path + " | sed -n 's/^Pages: *//p'");
    }

    std::filesystem::path dir_;
};

TEST_F(PdfPageOpsToolsTest, MergedFileHoldsTheInputsInOrder) {
    const std::string a = makeInput("a.pdf", {"Alpha one", "Alpha two"});
    const std::string b = makeInput("b.pdf", {"Beta one"});
    const std::string c = makeInput("c.pdf", {"Gamma one", "Gamma two", "Gamma three"});
    const std::vector<PdfEditDocument> documents = {PdfEditDocument::open(readFileBytes(a)),
                                                    PdfEditDocument::open(readFileBytes(b)),
                                                    PdfEditDocument::open(readFileBytes(c))};
    const std::string merged = write("merged.pdf", PdfPageOps::merge(documents));
    EXPECT_TRUE(runCommand("qpdf --check " + merged));
    EXPECT_EQ(pages(merged), "6");
    EXPECT_EQ(commandOutput("pdftotext -layout " + merged + " - | tr -s '\\f\\n ' ' '"),
              commandOutput("{ pdftotext -layout " + a + " -; pdftotext -layout " + b + " -; pdftotext -layout " + c +
                            " -; } | tr -s '\\f\\n ' ' '"));
}

TEST_F(PdfPageOpsToolsTest, SplitPagesKeepTheirText) {
    const std::string input = makeInput("in.pdf", {"First page", "Second page", "Third page"});
    const PdfEditDocument source = PdfEditDocument::open(readFileBytes(input));
    for (std::size_t i = 0; i < source.pageCount(); ++i) {
        const std::string part = write("part" + std::to_string(i) + ".pdf", PdfPageOps::extract(source, {i}));
        EXPECT_TRUE(runCommand("qpdf --check " + part)) << i;
        EXPECT_EQ(pages(part), "1") << i;
        EXPECT_EQ(text(part), commandOutput("pdftotext -layout -f " + std::to_string(i + 1) + " -l " +
                                            std::to_string(i + 1) + " " + input + " -"))
            << i;
    }
}

TEST_F(PdfPageOpsToolsTest, CopiedFormsOutlinesAndBlankPagesPassTheChecker) {
    PdfEditDocument target = testing::onePageDocument("existing");
    const PdfEditDocument source = testing::sourceDocument();
    PdfPageOps::importPages(target, source, {2, 0});
    PdfPageOps::importPages(target, target, {1}, false);
    PdfPageOps::insertBlank(target, 1, 300, 300);
    const std::string path = write("combined.pdf", target);
    EXPECT_TRUE(runCommand("qpdf --check " + path)) << commandOutput("qpdf --check " + path + " 2>&1");
    EXPECT_EQ(pages(path), "5");
    EXPECT_NE(commandOutput("qpdf --json --json-key=outlines " + path).find("One"), std::string::npos);
}

}  // namespace
}  // namespace quorvel::pdf
