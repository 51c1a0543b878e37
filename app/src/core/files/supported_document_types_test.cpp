#include "core/files/supported_document_types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quorvel::files {
namespace {

using ::testing::ElementsAre;

bool isLowerWithoutDot(const std::string& extension) {
    return !extension.empty() && extension.find('.') == std::string::npos &&
           std::none_of(extension.begin(), extension.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

TEST(SupportedDocumentTypesTest, AllExtensionsArePdfThenImagesThenOfficeAndTextEachOnce) {
    const auto all = SupportedDocumentTypes::allExtensions();
    ASSERT_EQ(all.size(), 1u + 10u + 143u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), isLowerWithoutDot));
    EXPECT_THAT(std::vector<std::string>(all.begin(), all.begin() + 11),
                ElementsAre("pdf", "png", "jpg", "jpeg", "webp", "tiff", "tif", "gif", "bmp", "heic", "heif"));
    EXPECT_EQ(all[11], "docx");
    EXPECT_EQ(all.back(), "cmake");
    EXPECT_EQ(std::count(all.begin(), all.end(), "zip"), 0);
}

TEST(SupportedDocumentTypesTest, ReaderExtensionsAddTheReaderOnlyFormatsAfterAllOfThem) {
    const auto all = SupportedDocumentTypes::allExtensions();
    const auto reader = SupportedDocumentTypes::readerExtensions();
    ASSERT_EQ(reader.size(), all.size() + 27u);
    EXPECT_TRUE(std::equal(all.begin(), all.end(), reader.begin()));
    EXPECT_EQ(std::set<std::string>(reader.begin(), reader.end()).size(), reader.size());

    const auto zip = std::find(reader.begin(), reader.end(), "zip");
    ASSERT_NE(zip, reader.end());
    EXPECT_GE(zip - reader.begin(), static_cast<std::ptrdiff_t>(all.size()));
    EXPECT_EQ(reader[all.size()], "svg");
    EXPECT_EQ(reader.back(), "odp");
}

TEST(SupportedDocumentTypesTest, FileNamesAndExtensionsOfPathsAndAddresses) {
    struct Row {
        std::string input;
        std::string fileName;
        std::string extension;
        DocumentFileKind kind;
    };
    const Row rows[] = {
        {"https://cdn.example.com/files/Report.PDF?sig=a/b.txt#page=2", "Report.PDF", "pdf", DocumentFileKind::pdf},
        {"  HTTPS://x/a.png  ", "a.png", "png", DocumentFileKind::image},
        {"content://media/external/doc.docx", "doc.docx", "docx", DocumentFileKind::office},
        {"C:\\Users\\anna/Documents\\notes.md", "notes.md", "md", DocumentFileKind::office},
        {"/home/anna/mixed/dir\\scan.tif", "scan.tif", "tif", DocumentFileKind::image},
        {"/tmp/backup.tar.gz", "backup.tar.gz", "gz", DocumentFileKind::unsupported},
        {"report.", "report.", "", DocumentFileKind::unsupported},
        {"/home/anna/.bashrc", ".bashrc", "bashrc", DocumentFileKind::office},
        {"/src/DOCKERFILE", "DOCKERFILE", "", DocumentFileKind::office},
        {"Makefile", "Makefile", "", DocumentFileKind::office},
        {"/tmp/a?b.md", "a?b.md", "md", DocumentFileKind::office},  // a local path keeps its "?"
        {"main.dart", "main.dart", "dart", DocumentFileKind::office},
        {"picture.svg", "picture.svg", "svg", DocumentFileKind::unsupported},
        {"", "", "", DocumentFileKind::unsupported},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.input + "\"");
        EXPECT_EQ(SupportedDocumentTypes::fileNameOf(row.input), row.fileName);
        EXPECT_EQ(SupportedDocumentTypes::extensionOf(row.input), row.extension);
        EXPECT_EQ(SupportedDocumentTypes::kindForPath(row.input), row.kind);
    }
    EXPECT_TRUE(SupportedDocumentTypes::isUrlReference("\thttp://x"));
    EXPECT_FALSE(SupportedDocumentTypes::isUrlReference("ftp://x"));
    EXPECT_FALSE(SupportedDocumentTypes::isUrlReference("/http://x"));
}

TEST(SupportedDocumentTypesTest, TextFileNamesAreTheRegistrysWholeNames) {
    const std::string names[] = {"makefile",      "gnumakefile", ".bashrc",       ".bash_profile", ".bash_aliases",
                                 ".zshrc",        ".zprofile",   ".profile",      ".editorconfig", ".gitconfig",
                                 ".gitattributes", ".npmrc",     ".clang-format", ".gemrc",        "pipfile",
                                 "cargo.lock",    "poetry.lock", "dockerfile",    "containerfile", "sconstruct",
                                 "sconscript",    "pkgbuild"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SupportedDocumentTypes::isPlainTextFileName("/repo/" + name));
    }
    EXPECT_FALSE(SupportedDocumentTypes::isPlainTextFileName(".gitignore"));
    EXPECT_FALSE(SupportedDocumentTypes::isPlainTextFileName("my.bashrc"));
    EXPECT_FALSE(SupportedDocumentTypes::isPlainTextFileName("README"));
}

TEST(SupportedDocumentTypesTest, KindsOfExtensionsAndMimeTypes) {
    EXPECT_EQ(SupportedDocumentTypes::kindForExtension("PDF"), DocumentFileKind::pdf);
    EXPECT_EQ(SupportedDocumentTypes::kindForExtension("HEIF"), DocumentFileKind::image);
    EXPECT_EQ(SupportedDocumentTypes::kindForExtension("kwb"), DocumentFileKind::office);
    EXPECT_EQ(SupportedDocumentTypes::kindForExtension("zip"), DocumentFileKind::unsupported);
    for (const auto& extension : SupportedDocumentTypes::allExtensions()) {
        EXPECT_NE(SupportedDocumentTypes::kindForExtension(extension), DocumentFileKind::unsupported) << extension;
    }
    struct Row {
        std::string mime;
        DocumentFileKind kind;
    };
    const Row rows[] = {
        {" Application/PDF ", DocumentFileKind::pdf},
        {"image/svg+xml", DocumentFileKind::image},
        {"text/plain; charset=utf-8", DocumentFileKind::office},
        {"application/json", DocumentFileKind::office},
        {"application/json; charset=utf-8", DocumentFileKind::unsupported},
        {"application/vnd.ms-excel.sheet.macroenabled.12", DocumentFileKind::office},
        {"application/toml", DocumentFileKind::office},
        {"application/zip", DocumentFileKind::unsupported},
        {"", DocumentFileKind::unsupported},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mime);
        EXPECT_EQ(SupportedDocumentTypes::kindForMimeType(row.mime), row.kind);
    }
}

}  // namespace
}  // namespace quorvel::files
