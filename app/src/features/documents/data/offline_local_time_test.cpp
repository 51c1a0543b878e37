#include "features/documents/data/offline_local_time.h"

#include <chrono>

#include <gtest/gtest.h>

namespace quorvel::documents {
namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// 2026-01-10T12:00:00Z.
constexpr WallClock::TimePoint kNoon{seconds(1'768'046'400)};

TEST(OfflineLocalTimeTest, WritesLocalTimeWithoutZone) {
    const FixedOffsetTimeZone plusTwo(hours(2));
    EXPECT_EQ(formatLocalTimestamp(kNoon, plusTwo), "2026-01-10T14:00:00.000");
    EXPECT_EQ(formatLocalTimestamp(kNoon + milliseconds(120), plusTwo), "2026-01-10T14:00:00.120");
    EXPECT_EQ(formatLocalTimestamp(kNoon + microseconds(120450), plusTwo), "2026-01-10T14:00:00.120450");
    const FixedOffsetTimeZone minusThirteen(hours(-13));
    EXPECT_EQ(formatLocalTimestamp(kNoon, minusThirteen), "2026-01-09T23:00:00.000");
}

TEST(OfflineLocalTimeTest, ReadsItsOwnTextBackAndRejectsOtherText) {
    const FixedOffsetTimeZone plusTwo(hours(2));
    const WallClock::TimePoint instant = kNoon + microseconds(987654);
    EXPECT_EQ(parseLocalTimestamp(formatLocalTimestamp(instant, plusTwo), plusTwo), instant);
    EXPECT_EQ(parseLocalTimestamp("2026-01-10T12:00:00Z", plusTwo), kNoon);
    EXPECT_EQ(parseLocalTimestamp("yesterday", plusTwo), std::nullopt);
    EXPECT_EQ(parseLocalTimestamp("", plusTwo), std::nullopt);
    EXPECT_EQ(parseLocalTimestamp("2026-13-01T00:00:00", plusTwo), std::nullopt);
}

}  // namespace
}  // namespace quorvel::documents
