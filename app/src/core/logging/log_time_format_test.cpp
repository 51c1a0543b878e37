#include "core/logging/log_time_format.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorvel {
namespace {

using namespace std::chrono;

WallClock::TimePoint at(sys_days day, microseconds sinceMidnight) {
    return WallClock::TimePoint(duration_cast<microseconds>(day.time_since_epoch()) + sinceMidnight);
}

TEST(LogTimeFormatTest, PrintsMicrosecondsOnlyWhenNotZero) {
    struct Row {
        const char* name;
        WallClock::TimePoint time;
        const char* expected;
    };
    const sys_days day = 2025y / March / 4d;
    const microseconds morning = 9h + 15min + 2s;
    const Row rows[] = {
        {"whole milliseconds", at(day, morning + 123ms), "2025-03-04T09:15:02.123Z"},
        {"sub-millisecond part", at(day, morning + 123456us), "2025-03-04T09:15:02.123456Z"},
        {"microseconds without milliseconds", at(day, morning + 1us), "2025-03-04T09:15:02.000001Z"},
        {"epoch", WallClock::TimePoint(), "1970-01-01T00:00:00.000Z"},
        {"just before the epoch", WallClock::TimePoint(-1ms), "1969-12-31T23:59:59.999Z"},
        {"leap day, last microsecond", at(2024y / February / 29d, 24h - 1us), "2024-02-29T23:59:59.999999Z"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(formatLogTime(row.time), row.expected);
    }
}

}  // namespace
}  // namespace quorvel
