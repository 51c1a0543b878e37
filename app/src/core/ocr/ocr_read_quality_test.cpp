#include "core/ocr/ocr_read_quality.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(OcrReadQualityTest, MetadataRoundTrip) {
    OcrReadQuality quality;
    quality.pageCount = 2;
    quality.pagesNotRead = 1;
    quality.lineCount = 7;
    quality.weakLineCount = 3;
    quality.unreadRegionCount = 4;
    quality.averageScore = 0.625;
    quality.estimated = true;
    EXPECT_EQ(OcrReadQuality::fromMetadata(quality.toMetadata()), quality);
}

TEST(OcrReadQualityTest, ReadsLeniently) {
    EXPECT_FALSE(OcrReadQuality::fromMetadata(nlohmann::json("text")).has_value());
    const auto quality = OcrReadQuality::fromMetadata(
        nlohmann::json{{"pageCount", "two"}, {"lineCount", 3.0}, {"averageScore", 1}, {"estimated", "yes"}});
    ASSERT_TRUE(quality.has_value());
    EXPECT_EQ(quality->pageCount, 0);
    EXPECT_EQ(quality->lineCount, 3);
    EXPECT_DOUBLE_EQ(quality->averageScore, 1.0);
    EXPECT_FALSE(quality->estimated);
}

TEST(OcrReadQualityTest, LowWhenAPageWasNotReadOrTheAverageIsWeak) {
    struct Case {
        const char* name;
        OcrReadQuality quality;
        bool low;
    };
    const Case cases[] = {
        {"good reading", {1, 0, 4, 0, 0, 0.9, false}, false},
        {"weak average", {1, 0, 4, 3, 0, 0.5, false}, true},
        {"page not read", {2, 1, 4, 0, 0, 0.9, false}, true},
        {"nothing read on a blank page", {1, 0, 0, 0, 0, 0.0, false}, false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(row.quality.isLow(), row.low) << row.name;
    }
}

}  // namespace
}  // namespace quorvel
