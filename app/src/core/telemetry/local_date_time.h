#pragma once

// Local wall-clock times as the telemetry records write them: ISO-8601 with the offset from
// UTC, so that a stored text names one instant even after the time zone changes.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/scheduler.h"

namespace quorvel {

// Where the device's local time stands against UTC.
class LocalTimeZone {
public:
    virtual ~LocalTimeZone() = default;
    // Local time minus UTC at `instant`.
    virtual std::chrono::seconds utcOffsetAt(WallClock::TimePoint instant) const = 0;
};

// The time zone of the process (TZ, /etc/localtime).
class SystemLocalTimeZone final : public LocalTimeZone {
public:
    std::chrono::seconds utcOffsetAt(WallClock::TimePoint instant) const override;
};

// A zone that never changes its offset: tests, and UTC.
class FixedOffsetTimeZone final : public LocalTimeZone {
public:
    explicit FixedOffsetTimeZone(std::chrono::seconds offset) : offset_(offset) {}
    std::chrono::seconds utcOffsetAt(WallClock::TimePoint) const override { return offset_; }

private:
    std::chrono::seconds offset_;
};

// One instant together with the local offset it was seen in.
struct LocalDateTime {
    WallClock::TimePoint instant;
    std::chrono::seconds utcOffset{0};

    static LocalDateTime at(WallClock::TimePoint instant, const LocalTimeZone& zone) {
        return LocalDateTime{instant, zone.utcOffsetAt(instant)};
    }

    // "2026-03-01T10:20:30.123+01:00": milliseconds, plus microseconds when the sub-millisecond
    // part is not zero; "Z" for a zero offset.
    std::string toIso8601() const;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Reads an ISO-8601 date-time: "YYYY-MM-DD", then optionally "T" or a blank with "hh:mm",
// ":ss" and a fraction of up to 9 digits (beyond microseconds ignored), then optionally "Z" or
// an offset "+hh:mm", "+hhmm" or "+hh". A text without an offset is local time in `zone`.
// Anything else, a field out of range, or an instant outside the years 0001 to 9998 (UTC) gives
// nothing. Never throws.
std::optional<WallClock::TimePoint> parseIso8601(std::string_view text, const LocalTimeZone& zone);

}  // namespace quorvel
