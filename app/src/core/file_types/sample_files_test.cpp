// The signature check and the upload check on real files of each kind, made at test time.

#include <string>

#include <gtest/gtest.h>

#include "core/file_types/file_signature_validator.h"
#include "core/file_types/sample_files.h"
#include "core/file_types/upload_safety_service.h"

namespace quorvel::file_types {
namespace {

using testing::SampleFiles;
using V = FileSignatureValidator;

struct Expectation {
    std::string file;
    std::string extension;
    std::string mimeOrMessage;
    bool valid;
};

TEST(SampleFilesTest, SignatureCheckOnRealFiles) {
    const SampleFiles* files = SampleFiles::get();
    if (files == nullptr) {
        GTEST_SKIP() << "python3 is not installed; the sample files cannot be made";
    }
    const Expectation rows[] = {
        {"sample.pdf", "pdf", "application/pdf", true},
        // Names the encryption key in its page text, a title string and its metadata only.
        {"about_encryption.pdf", "pdf", "application/pdf", true},
        {"trailer_encrypt.pdf", "pdf", std::string(V::kPdfPasswordProtected), false},
        {"escaped_encrypt.pdf", "pdf", std::string(V::kPdfPasswordProtected), false},
        {"jfif.jpg", "jpg", "image/jpeg", true},
        {"exif.jpg", "jpg", "image/jpeg", true},
        {"spiff.jpg", "jpg", "image/jpeg", true},
        {"adobe.jpg", "jpeg", "image/jpeg", true},
        {"raw.jpg", "jpg", "image/jpeg", true},
        // Bytes after the end marker, like a phone's motion photo.
        {"trailing.jpg", "jpg", "image/jpeg", true},
        // Cut off in the scan; the Exif thumbnail's end marker must not pass for the picture's.
        {"truncated.jpg", "jpg", std::string(V::kNotJpeg), false},
        {"sample.png", "png", "image/png", true},
        {"sample.gif", "gif", "image/gif", true},
        {"sample.webp", "webp", "image/webp", true},
        {"sample.docx", "docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", true},
        {"sample.xlsx", "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", true},
        {"sample.pptx", "pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation", true},
        {"sample.docx", "doc", std::string(V::kOfficeWrongType), false},
        {"sample.odt", "odt", std::string(V::kUnsupportedFormat), false},
        {"notes.txt", "txt", "text/plain", true},
        {"data.json", "json", "text/plain", true},
        {"latin1.txt", "txt", std::string(V::kTextNotUtf8), false},
        {"sample.png", "txt", std::string(V::kTextBinary), false},
        {"sample.png", "jpg", std::string(V::kNotJpeg), false},
    };
    for (const Expectation& row : rows) {
        SCOPED_TRACE(row.file + " as " + row.extension);
        const auto onDisk = V::validateFile(row.extension, *files / row.file);
        const auto inMemory = V::validate(testing::readFile(*files / row.file), row.extension);
        EXPECT_EQ(onDisk, inMemory);
        EXPECT_EQ(onDisk.isValid(), row.valid);
        EXPECT_EQ(row.valid ? onDisk.mimeType() : onDisk.message(), row.mimeOrMessage);
    }
}

TEST(SampleFilesTest, GhostscriptPdfs) {
    const SampleFiles* files = SampleFiles::get();
    if (files == nullptr || !testing::hasTool("gs")) {
        GTEST_SKIP() << "python3 or Ghostscript (gs) is not installed";
    }
    const testing::TempFolder out;
    testing::runCommand("gs -q -o " + testing::shellQuote((out / "locked.pdf").string()) +
                        " -sDEVICE=pdfwrite -sOwnerPassword=owner -sUserPassword=user " +
                        testing::shellQuote((*files / "sample.pdf").string()));
    testing::runCommand("gs -q -o " + testing::shellQuote((out / "rewritten.pdf").string()) + " -sDEVICE=pdfwrite " +
                        testing::shellQuote((*files / "about_encryption.pdf").string()));
    EXPECT_EQ(V::validateFile("pdf", out / "locked.pdf").message(), V::kPdfPasswordProtected);
    EXPECT_EQ(V::validateFile("pdf", out / "rewritten.pdf").mimeType(), "application/pdf");
}

TEST(SampleFilesTest, UploadCheckOnRealFiles) {
    const SampleFiles* files = SampleFiles::get();
    if (files == nullptr) {
        GTEST_SKIP() << "python3 is not installed; the sample files cannot be made";
    }
    const UploadSafetyService service;
    EXPECT_EQ(service.evaluateFile("pdf", *files / "setup.exe").outcome, UploadSafetyOutcome::quarantined);
    EXPECT_EQ(service.evaluateFile("zip", *files / "setup_bundle.zip").outcome, UploadSafetyOutcome::quarantined);
    EXPECT_EQ(service.evaluateFile("docx", *files / "sample.docx").outcome, UploadSafetyOutcome::allowed);
    EXPECT_EQ(service.evaluateFile("zip", *files / "sample.zip"),
              (UploadSafetyResult{UploadSafetyOutcome::rejected, std::string(V::kUnsupportedFormat), "zip"}));
}

}  // namespace
}  // namespace quorvel::file_types
