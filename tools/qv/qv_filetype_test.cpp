// qv filetype and qv upload-check on real files, with file(1) as the oracle for MIME types.

#include "qv_filetype.h"

#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/file_types/file_test_support.h"
#include "core/file_types/sample_files.h"

namespace {

using quorvel::file_types::testing::SampleFiles;
namespace testing_support = quorvel::file_types::testing;

// What a qv command prints on stdout.
std::string run(int (*command)(const std::vector<std::string>&), const std::vector<std::string>& args,
                int* exitCode = nullptr) {
    std::ostringstream out;
    std::streambuf* previous = std::cout.rdbuf(out.rdbuf());
    const int code = command(args);
    std::cout.rdbuf(previous);
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    return out.str();
}

std::string field(const std::string& output, const std::string& key) {
    const std::string prefix = key + ": ";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(prefix)) {
            return line.substr(prefix.size());
        }
    }
    return "<no " + key + ">";
}

TEST(QvFiletypeTest, AgreesWithFileOnRealFiles) {
    const SampleFiles* files = SampleFiles::get();
    if (files == nullptr || !testing_support::hasTool("file")) {
        GTEST_SKIP() << "python3 or file(1) is not installed";
    }
    struct Row {
        std::string name;
        std::string type;
        // Empty: qv and file(1) agree. Otherwise qv's MIME type, where the checks deliberately
        // differ from file(1), and why.
        std::string ownMime;
        std::string reason;
    };
    const Row rows[] = {
        {"sample.pdf", "pdf", "", ""},
        {"about_encryption.pdf", "pdf", "", ""},
        {"sample.png", "png", "", ""},
        {"jfif.jpg", "jpg", "", ""},
        {"exif.jpg", "jpg", "", ""},
        {"trailing.jpg", "jpg", "", ""},
        {"sample.gif", "gif", "", ""},
        {"sample.webp", "webp", "", ""},
        {"sample.docx", "docx", "", ""},
        {"sample.xlsx", "xlsx", "", ""},
        {"sample.pptx", "pptx", "", ""},
        {"sample.odt", "odt", "", ""},
        {"sample.zip", "zip", "", ""},
        {"notes.txt", "txt", "", ""},
        {"data.json", "json", "text/plain",
         "the signature check accepts every text kind as UTF-8 text and gives it text/plain"},
        {"setup.exe", "exe", "application/octet-stream",
         "the registry types files by name and lists no MIME type for programs"},
        {"tool", "generic", "application/octet-stream",
         "a name without an extension is the registry's generic file; content is not sniffed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = (*files / row.name).string();
        const std::string output = run(qvFiletype, {"filetype", path});
        const std::string ours = field(output, "mime");
        std::string theirs = testing_support::runCommand("file --brief --mime-type " + testing_support::shellQuote(path));
        theirs.erase(theirs.find_last_not_of("\n") + 1);
        EXPECT_EQ(field(output, "type"), row.type);
        if (row.ownMime.empty()) {
            EXPECT_EQ(ours, theirs);
        } else {
            EXPECT_EQ(ours, row.ownMime) << row.reason;
            std::cout << "[ differs ] " << row.name << ": qv " << ours << ", file " << theirs << " (" << row.reason
                      << ")\n";
        }
    }
}

TEST(QvFiletypeTest, ReportsTheSignatureVerdict) {
    const SampleFiles* files = SampleFiles::get();
    if (files == nullptr) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const std::string truncated = run(qvFiletype, {"filetype", (*files / "truncated.jpg").string()});
    EXPECT_EQ(field(truncated, "signature"), "refused: This image appears corrupted or is not a JPEG.");
    EXPECT_EQ(field(truncated, "mime"), "application/octet-stream");
    const std::string locked = run(qvFiletype, {"filetype", (*files / "trailer_encrypt.pdf").string()});
    EXPECT_EQ(field(locked, "signature"), "refused: Password-protected PDFs are not supported.");
    EXPECT_EQ(field(run(qvFiletype, {"filetype", (*files / "sample.odt").string()}), "signature"), "not checked");
    EXPECT_EQ(field(run(qvFiletype, {"filetype", (*files / "missing.odt").string()}), "signature"),
              "refused: not a readable file");
    int code = 0;
    run(qvFiletype, {"filetype"}, &code);
    EXPECT_EQ(code, 2);
}

TEST(QvFiletypeTest, UploadCheck) {
    const SampleFiles* files = SampleFiles::get();
    if (files == nullptr) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const std::string exe = run(qvUploadCheck, {"upload-check", (*files / "setup.exe").string(), "--extension", ".PDF"});
    EXPECT_EQ(field(exe, "outcome"), "quarantined");
    EXPECT_EQ(field(exe, "extension"), "pdf");
    const std::string docx = run(qvUploadCheck, {"upload-check", (*files / "sample.docx").string()});
    EXPECT_EQ(field(docx, "outcome"), "allowed");
    EXPECT_EQ(field(docx, "message"), "<no message>");
    const std::string latin = run(qvUploadCheck, {"upload-check", (*files / "latin1.txt").string()});
    EXPECT_EQ(field(latin, "outcome"), "rejected");
    EXPECT_EQ(field(latin, "message"), "This text file is not valid UTF-8.");
    int code = 0;
    run(qvUploadCheck, {"upload-check", "a", "--ext"}, &code);
    EXPECT_EQ(code, 2);
}

}  // namespace
