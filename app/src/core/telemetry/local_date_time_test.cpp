#include "core/telemetry/local_date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using namespace std::chrono;

// 2026-03-01T09:30:00Z.
const WallClock::TimePoint kInstant{seconds{1'772'357'400}};

TEST(LocalDateTimeTest, WritesLocalTimeWithItsOffset) {
    struct Row {
        std::string name;
        LocalDateTime time;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"UTC", {kInstant, seconds{0}}, "2026-03-01T09:30:00.000Z"},
        {"east of UTC", {kInstant + milliseconds{7}, hours{1}}, "2026-03-01T10:30:00.007+01:00"},
        {"west of UTC across midnight", {kInstant, -(hours{9} + minutes{45})}, "2026-02-28T23:45:00.000-09:45"},
        {"microseconds", {kInstant + microseconds{123'456}, hours{5} + minutes{30}}, "2026-03-01T15:00:00.123456+05:30"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.time.toIso8601(), row.expected);
    }
}

TEST(LocalDateTimeTest, ReadsIso8601AndRefusesAnythingElse) {
    const FixedOffsetTimeZone berlin{hours{1}};
    struct Row {
        std::string text;
        std::optional<WallClock::TimePoint> expected;
    };
    const std::vector<Row> rows = {
        {"2026-03-01T09:30:00.000Z", kInstant},
        {"2026-03-01T10:30:00.000+01:00", kInstant},
        {"2026-03-01T04:00:00-0530", kInstant},
        {"2026-03-01T11:30+02", kInstant},
        {"2026-03-01T10:30:00.123456789", kInstant + microseconds{123'456}},
        {"2026-03-01 10:30:00", kInstant},
        {"2026-03-01", kInstant - hours{10} - minutes{30}},
        {"0001-01-01T00:00:00Z", WallClock::TimePoint{sys_days{year{1} / January / 1}.time_since_epoch()}},
        {"0001-01-01T01:00:00+02:00", std::nullopt},
        {"9999-01-01T00:00:00Z", std::nullopt},
        {"2026-02-29T10:00:00Z", std::nullopt},
        {"2026-03-01T24:00:00Z", std::nullopt},
        {"2026-03-01T10:60:00Z", std::nullopt},
        {"2026-03-01T10:30:00.Z", std::nullopt},
        {"2026-03-01T10:30:00+1:00", std::nullopt},
        {"2026-03-01T10:30:00Z trailing", std::nullopt},
        {"2026-3-1", std::nullopt},
        {"", std::nullopt},
        {"not a time", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseIso8601(row.text, berlin), row.expected);
    }
}

TEST(LocalDateTimeTest, WrittenTimesReadBackAsTheSameInstant) {
    const FixedOffsetTimeZone anywhere{hours{-3}};
    for (const auto offset : {seconds{0}, seconds{hours{14}}, -seconds{hours{12}}}) {
        const LocalDateTime time{kInstant + microseconds{42}, offset};
        EXPECT_EQ(parseIso8601(time.toIso8601(), anywhere), time.instant) << time.toIso8601();
    }
}

}  // namespace
}  // namespace quorvel
