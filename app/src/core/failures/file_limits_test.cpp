#include "core/failures/file_limits.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace quorvel {
namespace {

TEST(FileLimitsTest, FormatsSizesInTheLargestFittingUnit) {
    struct Row {
        std::uint64_t bytes;
        const char* expected;
    };
    const std::vector<Row> rows{
        {0, "0 B"},
        {512, "512 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1'048'575, "1024.0 KB"},
        {1'048'576, "1.0 MB"},
        {268'435'456, "256.0 MB"},
        {300'000'000, "286.1 MB"},
        {1'073'741'823, "1024.0 MB"},
        {1'073'741'824, "1.0 GB"},
        {5'905'580'032, "5.5 GB"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FileLimits::formatFileSize(row.bytes), row.expected) << row.bytes;
    }
}

TEST(FileLimitsTest, DecimalPointIgnoresTheProcessLocale) {
    // Qt sets the C locale from the environment at start; a German one writes "1,5".
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale installed";
    }
    EXPECT_EQ(FileLimits::formatFileSize(1536), "1.5 KB");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FileLimitsTest, CloudSizeErrorNamesTheSizeAndTheLimit) {
    EXPECT_EQ(FileLimits::cloudFileSizeError(300'000'000),
              "This file is 286.1 MB. Quorvel keeps files of up to 256 MB each.");
}

}  // namespace
}  // namespace quorvel
