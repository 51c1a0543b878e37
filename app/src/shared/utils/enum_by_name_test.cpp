#include "shared/utils/enum_by_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class AspectRatio { square, portrait, landscape };

constexpr std::array<EnumEntry<AspectRatio>, 3> kAspectRatios{{
    {AspectRatio::square, "square"},
    {AspectRatio::portrait, "portrait"},
    {AspectRatio::landscape, "landscape"},
}};
constexpr EnumValues<AspectRatio> kAspectRatioValues{"AspectRatio", kAspectRatios};

class EnumByNameTest : public ::testing::Test {
protected:
    std::vector<std::string> traces_;
    DebugTraceSink sink_ = [this](std::string_view line) { traces_.emplace_back(line); };
};

TEST_F(EnumByNameTest, ExactNameFindsTheValue) {
    EXPECT_EQ(enumByNameOrDefault(kAspectRatioValues, "portrait", AspectRatio::square, "project", sink_),
              AspectRatio::portrait);
    EXPECT_EQ(enumByNameOrNull(kAspectRatioValues, "landscape", "project", sink_), AspectRatio::landscape);
    EXPECT_THAT(traces_, IsEmpty());
}

TEST_F(EnumByNameTest, AbsentOrEmptyNameFallsBackSilently) {
    EXPECT_EQ(enumByNameOrDefault(kAspectRatioValues, std::nullopt, AspectRatio::landscape, "project", sink_),
              AspectRatio::landscape);
    EXPECT_EQ(enumByNameOrDefault(kAspectRatioValues, "", AspectRatio::landscape, "project", sink_),
              AspectRatio::landscape);
    EXPECT_EQ(enumByNameOrNull(kAspectRatioValues, std::nullopt, "project", sink_), std::nullopt);
    EXPECT_EQ(enumByNameOrNull(kAspectRatioValues, "", "project", sink_), std::nullopt);
    EXPECT_THAT(traces_, IsEmpty());
}

TEST_F(EnumByNameTest, UnknownOrDifferentlyCasedNameFallsBackWithATrace) {
    EXPECT_EQ(enumByNameOrDefault(kAspectRatioValues, "Portrait", AspectRatio::square, "video project", sink_),
              AspectRatio::square);
    EXPECT_EQ(enumByNameOrNull(kAspectRatioValues, "wide", "video service", sink_), std::nullopt);
    EXPECT_THAT(traces_, ElementsAre("enumByNameOrDefault: \"Portrait\" is not a AspectRatio \u2014 falling back to "
                                     "square (video project)",
                                     "enumByNameOrNull: \"wide\" is not a AspectRatio (video service)"));
}

TEST_F(EnumByNameTest, EmptyValueListIsNamedEnum) {
    const EnumValues<AspectRatio> none{"AspectRatio", {}};
    EXPECT_EQ(enumByNameOrDefault(none, "square", AspectRatio::portrait, "ctx", sink_), AspectRatio::portrait);
    EXPECT_THAT(traces_, ElementsAre("enumByNameOrDefault: \"square\" is not a enum \u2014 falling back to 1 (ctx)"));
}

}  // namespace
}  // namespace quorvel
