#include "core/config/user_preferences.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace quorvel {
namespace {

using nlohmann::json;

WallClock::TimePoint atMicros(std::int64_t micros) { return WallClock::TimePoint(std::chrono::microseconds(micros)); }

TEST(UserPreferencesTest, FieldsOfTheRightTypeWinOverDefaults) {
    const UserPreferences read = UserPreferences::fromFirestore(
        json{{"show_vaulted", true}, {"documents_view_mode", "grid"}, {"default_sort_order", "name_asc"}});
    EXPECT_TRUE(read.showVaulted);
    EXPECT_EQ(read.documentsViewMode, "grid");
    EXPECT_EQ(read.defaultSortOrder, "name_asc");
    EXPECT_EQ(read.updatedAt, std::nullopt);

    const UserPreferences mistyped = UserPreferences::fromFirestore(
        json{{"show_vaulted", "yes"}, {"documents_view_mode", 3}, {"default_sort_order", nullptr}});
    EXPECT_EQ(mistyped, UserPreferences{});
    EXPECT_EQ(UserPreferences::fromFirestore(json::array({1, 2})), UserPreferences{});
}

TEST(UserPreferencesTest, UpdatedAtFromTimeStampsOrMilliseconds) {
    struct Row {
        const char* name;
        json value;
        std::optional<WallClock::TimePoint> expected;
    };
    const std::vector<Row> rows{
        {"milliseconds", json(1'700'000'000'123), atMicros(1'700'000'000'123'000)},
        {"time stamp", json{{"seconds", 1'700'000'000}, {"nanoseconds", 5'000}}, atMicros(1'700'000'000'000'005)},
        {"time stamp without nanoseconds", json{{"seconds", 10}}, atMicros(10'000'000)},
        {"nanoseconds out of range", json{{"seconds", 10}, {"nanoseconds", 1'000'000'000}}, std::nullopt},
        {"fractional milliseconds", json(1.5), std::nullopt},
        {"text", json("2024-01-01"), std::nullopt},
        {"overflowing milliseconds", json(9'223'372'036'854'775'807), std::nullopt},
        {"overflowing seconds", json{{"seconds", 9'223'372'036'854'775'807}}, std::nullopt},
        {"unsigned beyond 64-bit signed", json(18'446'744'073'709'551'615ULL), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(UserPreferences::fromFirestore(json{{"updatedAt", row.value}}).updatedAt, row.expected) << row.name;
    }
}

}  // namespace
}  // namespace quorvel
