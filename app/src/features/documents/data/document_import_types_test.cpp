#include "features/documents/data/document_import_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/files/supported_document_types.h"

namespace quorvel::documents {
namespace {

bool has(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(DocumentImportTypesTest, TextFileListIsTheTailOfTheSupportedTypes) {
    const std::vector<std::string> supported = files::SupportedDocumentTypes::allExtensions();
    const auto& text = DocumentImportTypes::textFileExtensions();
    ASSERT_GE(supported.size(), text.size());
    EXPECT_TRUE(std::equal(text.begin(), text.end(), supported.end() - static_cast<std::ptrdiff_t>(text.size())));
}

TEST(DocumentImportTypesTest, AllowedIsTheSupportedAndReaderTypesWithoutMedia) {
    const std::vector<std::string> allowed = DocumentImportTypes::allowed();
    EXPECT_EQ(allowed.size(), 168U);
    const std::vector<std::string> head(allowed.begin(), allowed.begin() + 22);
    EXPECT_EQ(head, (std::vector<std::string>{"pdf", "png", "jpg", "jpeg", "webp", "tiff", "tif", "gif", "bmp",
                                              "heic", "heif", "docx", "kwb", "doc", "xlsx", "xls", "xlsm", "pptx",
                                              "ppt", "csv", "tsv", "rtf"}));
    const std::vector<std::string> tail(allowed.end() - 14, allowed.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"svg", "psd", "zip", "tar", "tgz", "gz", "7z", "rar", "eml", "msg",
                                              "epub", "odt", "ods", "odp"}));
    for (const auto media : DocumentImportTypes::mediaExtensions()) {
        EXPECT_FALSE(has(allowed, std::string(media))) << media;
    }
}

TEST(DocumentImportTypesTest, Lookups) {
    struct Row {
        const char* extension;
        bool allowed;
        bool textExtractable;
    };
    const std::vector<Row> rows = {
        {"mp4", false, false}, {"mp3", false, false}, {"md", true, true},    {"MD", false, false},
        {"csv", true, true},   {"tsv", true, true},   {"xlsx", true, false}, {"xls", true, false},
        {"pdf", true, false},  {"png", true, false},  {"zip", true, false},  {"kwb", true, false},
        {"odt", true, false},  {"doc", true, true},   {"pptx", true, true},  {"cmake", true, true},
        {"", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.extension);
        EXPECT_EQ(DocumentImportTypes::isAllowed(row.extension), row.allowed);
        EXPECT_EQ(DocumentImportTypes::isTextExtractable(row.extension), row.textExtractable);
    }
    const std::vector<std::string> extractable = DocumentImportTypes::textExtractable();
    EXPECT_EQ(extractable.size(), 139U);
    EXPECT_EQ(std::vector<std::string>(extractable.begin(), extractable.begin() + 8),
              (std::vector<std::string>{"doc", "docx", "ppt", "pptx", "rtf", "csv", "tsv", "txt"}));
}

TEST(DocumentImportTypesTest, CreatableLeavesOutTheDigitalIdentity) {
    std::vector<std::string> primary;
    for (const NewDocumentKind& kind : DocumentImportTypes::creatable()) {
        primary.push_back(kind.spec().primaryExtension());
    }
    EXPECT_EQ(primary, (std::vector<std::string>{"docx", "txt", "md", "json", "log", "csv", "xlsx", "pptx", "tex"}));
    EXPECT_EQ(NewDocumentKind::values().size(), 10U);
}

}  // namespace
}  // namespace quorvel::documents
