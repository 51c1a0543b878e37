#include "core/files/file_type_filter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvel::files {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

TEST(FileTypeFilterTest, CustomTakesTheCallersExtensionsCleanedAndOnce) {
    const std::vector<std::string> given = {".PDF", "pdf", "", "Docx", "."};
    EXPECT_THAT(filePickerExtensions(FilePickerType::custom, given), ElementsAre("pdf", "docx"));
    EXPECT_THAT(filePickerExtensions(FilePickerType::custom, std::nullopt), IsEmpty());
}

TEST(FileTypeFilterTest, FixedFamiliesIgnoreTheCallersExtensions) {
    const std::vector<std::string> given = {"exe"};
    EXPECT_THAT(filePickerExtensions(FilePickerType::any, given), IsEmpty());
    const auto images = filePickerExtensions(FilePickerType::image, given);
    EXPECT_THAT(images, Contains("png"));
    EXPECT_THAT(images, Not(Contains("exe")));
    const auto media = filePickerExtensions(FilePickerType::media, std::nullopt);
    EXPECT_THAT(media, Contains("jpg"));
    EXPECT_THAT(media, Contains("mp4"));
    EXPECT_THAT(media, Not(Contains("mp3")));
    EXPECT_THAT(filePickerExtensions(FilePickerType::audio, std::nullopt), Contains("mp3"));
}

}  // namespace
}  // namespace quorvel::files
