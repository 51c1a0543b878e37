#include "shared/utils/int64_storage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvel {
namespace {

TEST(Int64StorageTest, ZerosAndSharedViews) {
    auto array = Int64Storage::zeros(10);
    ASSERT_EQ(array.size(), 10u);
    for (const auto value : array) {
        EXPECT_EQ(value, 0);
    }
    auto view = Int64Storage::view(array, 4);
    EXPECT_EQ(view.size(), 6u);
    view[0] = -7;
    view[5] = INT64_MAX;
    EXPECT_EQ(array[4], -7);
    EXPECT_EQ(array[9], INT64_MAX);
    EXPECT_TRUE(Int64Storage::view(array, 10).empty());
    EXPECT_THROW(Int64Storage::view(array, 11), std::out_of_range);
    EXPECT_TRUE(Int64Storage::zeros(0).empty());
}

}  // namespace
}  // namespace quorvel
