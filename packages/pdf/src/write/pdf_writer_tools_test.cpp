// The writers' output checked by reference tools (skipped when a tool is missing), and atomic
// file writing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cos/cos_document.h"
#include "cos/cos_fixture_test_support.h"
#include "write/pdf_edit_document.h"
#include "write/pdf_writer.h"
#include "write/pdf_writer_test_support.h"

namespace quorvel::pdf {
namespace {

using testing::commandOutput;
using testing::haveTool;
using testing::readFileBytes;
using testing::runCommand;
using writer_testing::fixedClock;
using writer_testing::ScratchDir;
using writer_testing::writeBytesTo;

constexpr const char* kPostScript =
    "/Helvetica findfont 14 scalefont setfont\n"
    "72 720 moveto (Harbour report, first page) show\n"
    "72 700 moveto (with a second line of text) show showpage\n"
    "72 720 moveto (The second page) show showpage\n";

struct Form {
    const char* name;
    bool objectStreams;
    bool xrefStream;
};

const Form kForms[] = {
    {"classic", false, false},
    {"xref stream", false, true},
    {"object streams", true, true},
};

Bytes rewrite(const Bytes& input, const Form& form) {
    PdfWriteOptions options;
    options.objectStreams = form.objectStreams;
    options.xrefStream = form.xrefStream;
    options.clock = fixedClock(7);
    return PdfEditDocument::open(input).save(options);
}

TEST(PdfWriterToolsTest, EveryFormAndAnUpdatePassQpdfCheck) {
    if (!haveTool("qpdf")) {
        GTEST_SKIP() << "qpdf not installed";
    }
    ScratchDir dir;
    const Bytes input = writer_testing::smallDocument().bytes();
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        const auto path = dir.path() / "out.pdf";
        writeBytesTo(path, rewrite(input, form));
        EXPECT_TRUE(runCommand("qpdf --check " + path.string()));
        // qpdf exits 0 with warnings too (status 3 is warnings); require a clean report.
        EXPECT_EQ(commandOutput("qpdf --check " + path.string() + " 2>&1 | grep -ci warning || true"), "0");

        const CosDocument written = CosDocument::open(readFileBytes(path.string()));
        const auto updatedPath = dir.path() / "updated.pdf";
        writeBytesTo(updatedPath, PdfWriter::appendIncremental(
                                    written,
                                    [](IncrementalUpdate& update) {
                                        update.replace(2, CosDict{{"Producer", CosObject::string("Quorvel")}});
                                    },
                                    fixedClock(8)));
        EXPECT_TRUE(runCommand("qpdf --check " + updatedPath.string()));
        EXPECT_EQ(commandOutput("qpdf --check " + updatedPath.string() + " 2>&1 | grep -ci warning || true"), "0");
        const CosDocument updated = CosDocument::open(readFileBytes(updatedPath.string()));
        EXPECT_EQ(updated.resolveDict(*updated.trailer().get("Info"))->get("Producer")->asString().latin1Text(),
                  "Quorvel");
    }
}

TEST(PdfWriterToolsTest, RewriteOfAGhostscriptFileKeepsPagesAndText) {
    if (!haveTool("gs") || !haveTool("pdftotext") || !haveTool("qpdf")) {
        GTEST_SKIP() << "gs, pdftotext or qpdf not installed";
    }
    ScratchDir dir;
    const auto ps = dir.path() / "in.ps";
    const auto made = dir.path() / "gs.pdf";
    writeBytesTo(ps, Bytes(kPostScript, kPostScript + std::char_traits<char>::length(kPostScript)));
    ASSERT_TRUE(runCommand("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -o " + made.string() + " " + ps.string()));
    // qpdf's object-stream output too, so the reader side of both layouts is exercised.
    const auto packed = dir.path() / "packed.pdf";
    ASSERT_TRUE(runCommand("qpdf --object-streams=generate " + made.string() + " " + packed.string()));
    for (const auto& input : {made, packed}) {
        const std::string expected = commandOutput("pdftotext " + input.string() + " -");
        ASSERT_NE(expected.find("Harbour report"), std::string::npos);
        for (const Form& form : kForms) {
            SCOPED_TRACE(input.filename().string() + ", " + form.name);
            const auto out = dir.path() / "out.pdf";
            writeBytesTo(out, rewrite(readFileBytes(input.string()), form));
            EXPECT_TRUE(runCommand("qpdf --check " + out.string()));
            EXPECT_EQ(commandOutput("pdftotext " + out.string() + " -"), expected);
            EXPECT_EQ(CosDocument::open(readFileBytes(out.string())).pages().size(), 2U);
        }
    }
}

TEST(PdfWriterToolsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    ScratchDir dir;
    const auto target = dir.path() / "file.pdf";
    writeBytesTo(target, Bytes{'o', 'l', 'd'});
    ::chmod(target.c_str(), 0640);
    const Bytes fresh{'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};
    writeFileAtomically(target, fresh);
    EXPECT_EQ(readFileBytes(target.string()), fresh);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    const auto created = dir.path() / "created.pdf";
    writeFileAtomically(created, fresh);
    EXPECT_EQ(readFileBytes(created.string()), fresh);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 2U);
}

TEST(PdfWriterToolsTest, AtomicWriteFailsWithoutTouchingAnything) {
    ScratchDir dir;
    // The target is a directory: the rename fails and the temporary file must be removed.
    const auto target = dir.path() / "folder";
    std::filesystem::create_directory(target);
    std::filesystem::create_directory(target / "inside");
    EXPECT_THROW(writeFileAtomically(target, Bytes{'x'}), std::filesystem::filesystem_error);
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1U);
    EXPECT_THROW(writeFileAtomically(dir.path() / "missing" / "file.pdf", Bytes{'x'}),
                 std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace quorvel::pdf
