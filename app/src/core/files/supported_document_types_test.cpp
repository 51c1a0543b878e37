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

}  // namespace
}  // namespace quorvel::files
