#include "forms/common/cos_build.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::pdf {
namespace {

TEST(CosBuildTest, WithEntriesSetsInPlaceAppendsAndRemovesWithoutTouchingTheInput) {
    const CosDict input = cDict({{"A", cInt(1)}, {"B", cInt(2)}, {"C", cInt(3)}});
    const CosDict out = withEntries(input, {{"B", cName("X")}, {"D", cInt(4)}, {"A", std::nullopt}, {"Z", std::nullopt}});
    std::vector<std::string> keys;
    for (const auto& [key, value] : out) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(*out.get("B"), cName("X"));
    EXPECT_EQ(input.size(), 3u);
    EXPECT_EQ(*input.get("B"), cInt(2));
}

TEST(CosBuildTest, ColorOperatorsByComponentCount) {
    const struct {
        std::vector<double> components;
        bool stroke;
        const char* text;
    } cases[] = {
        {{0.5}, false, "0.5 g"},   {{1}, true, "1 G"},
        {{1, 0, 0.25}, false, "1 0 0.25 rg"}, {{0, 0, 1}, true, "0 0 1 RG"},
        {{0, 0.1, 0.2, 1}, false, "0 0.1 0.2 1 k"}, {{1, 1, 1, 1}, true, "1 1 1 1 K"},
        {{}, false, ""}, {{1, 2}, true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colorOps(c.components, c.stroke), c.text) << c.text;
    }
}

TEST(CosBuildTest, MatrixProductAppliesTheFirstMatrixFirst) {
    const PdfMatrix scale{2, 0, 0, 2, 0, 0};
    const PdfMatrix shift = PdfMatrix::translation(10, 5);
    const auto scaledThenShifted = PdfMatrix::multiply(scale, shift).apply(1, 1);
    EXPECT_DOUBLE_EQ(scaledThenShifted.first, 12);
    EXPECT_DOUBLE_EQ(scaledThenShifted.second, 7);
    const auto shiftedThenScaled = PdfMatrix::multiply(shift, scale).apply(1, 1);
    EXPECT_DOUBLE_EQ(shiftedThenScaled.first, 22);
    EXPECT_DOUBLE_EQ(shiftedThenScaled.second, 12);
    EXPECT_TRUE(PdfMatrix::identity().closeTo({1 + 1e-7, 0, 0, 1, 0, -1e-7}));
    EXPECT_FALSE(PdfMatrix::identity().closeTo({1, 0, 0, 1, 0, 1e-5}));
    const std::vector<double> five{1, 2, 3, 4, 5};
    EXPECT_FALSE(PdfMatrix::fromList(five));
}

}  // namespace
}  // namespace quorvel::pdf
