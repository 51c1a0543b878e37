#include "core/telemetry/local_date_time.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace quorvel {

namespace {

using namespace std::chrono;

std::optional<int> digitsAt(std::string_view text, std::size_t position, std::size_t count) {
    if (position + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// An offset that makes up the whole text: "Z", "+hh:mm", "+hhmm" or "+hh" (or "-").
std::optional<seconds> parseOffset(std::string_view text) {
    if (text == "Z" || text == "z") {
        return seconds{0};
    }
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) {
        return std::nullopt;
    }
    const auto offsetHours = digitsAt(text, 1, 2);
    std::optional<int> offsetMinutes = 0;
    if (text.size() == 6 && text[3] == ':') {
        offsetMinutes = digitsAt(text, 4, 2);
    } else if (text.size() == 5) {
        offsetMinutes = digitsAt(text, 3, 2);
    } else if (text.size() != 3) {
        return std::nullopt;
    }
    if (!offsetHours || !offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59) {
        return std::nullopt;
    }
    const seconds magnitude = hours{*offsetHours} + minutes{*offsetMinutes};
    return text[0] == '-' ? -magnitude : magnitude;
}

// Instants outside these years are refused, so that every time read can be written back in
// four-digit years in any offset.
constexpr year_month_day kEarliestReadable{year{1}, January, day{1}};
constexpr year_month_day kLatestReadable{year{9999}, January, day{1}};

std::optional<WallClock::TimePoint> withinReadableYears(WallClock::TimePoint instant) {
    if (instant < WallClock::TimePoint{sys_days{kEarliestReadable}.time_since_epoch()} ||
        instant >= WallClock::TimePoint{sys_days{kLatestReadable}.time_since_epoch()}) {
        return std::nullopt;
    }
    return instant;
}

}  // namespace

seconds SystemLocalTimeZone::utcOffsetAt(WallClock::TimePoint instant) const {
    const std::time_t time = system_clock::to_time_t(time_point_cast<system_clock::duration>(instant));
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return seconds{0};
    }
    return seconds{local.tm_gmtoff};
}

std::string LocalDateTime::toIso8601() const {
    const auto local = instant + utcOffset;
    const auto day = floor<days>(local);
    const year_month_day date{sys_days{day}};
    const hh_mm_ss<microseconds> time{local - day};
    const auto micros = time.subseconds().count();

    char text[64];
    int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
                               static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                               static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                               static_cast<int>(time.seconds().count()), static_cast<int>(micros / 1000));
    std::string result(text, static_cast<std::size_t>(length));
    if (micros % 1000 != 0) {
        length = std::snprintf(text, sizeof text, "%03d", static_cast<int>(micros % 1000));
        result.append(text, static_cast<std::size_t>(length));
    }
    if (utcOffset == seconds{0}) {
        return result + "Z";
    }
    const auto offsetMinutes = duration_cast<minutes>(utcOffset < seconds{0} ? -utcOffset : utcOffset).count();
    length = std::snprintf(text, sizeof text, "%c%02d:%02d", utcOffset < seconds{0} ? '-' : '+',
                           static_cast<int>(offsetMinutes / 60), static_cast<int>(offsetMinutes % 60));
    return result.append(text, static_cast<std::size_t>(length));
}

std::optional<WallClock::TimePoint> parseIso8601(std::string_view text, const LocalTimeZone& zone) {
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto dayOfMonth = digitsAt(text, 8, 2);
    if (!year || !month || !dayOfMonth || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*dayOfMonth)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    microseconds timeOfDay{0};
    std::size_t position = 10;
    if (position < text.size() && (text[position] == 'T' || text[position] == 't' || text[position] == ' ')) {
        const auto hour = digitsAt(text, position + 1, 2);
        const auto minute = digitsAt(text, position + 4, 2);
        if (!hour || !minute || text[position + 3] != ':' || *hour > 23 || *minute > 59) {
            return std::nullopt;
        }
        timeOfDay = hours{*hour} + minutes{*minute};
        position += 6;
        if (position < text.size() && text[position] == ':') {
            const auto second = digitsAt(text, position + 1, 2);
            if (!second || *second > 59) {
                return std::nullopt;
            }
            timeOfDay += seconds{*second};
            position += 3;
            if (position < text.size() && (text[position] == '.' || text[position] == ',')) {
                constexpr std::size_t kMaxFractionDigits = 9;
                constexpr std::size_t kMicrosecondDigits = 6;
                std::size_t digits = 0;
                std::int64_t micros = 0;
                ++position;
                while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
                    if (++digits > kMaxFractionDigits) {
                        return std::nullopt;
                    }
                    if (digits <= kMicrosecondDigits) {
                        micros = micros * 10 + (text[position] - '0');
                    }
                    ++position;
                }
                if (digits == 0) {
                    return std::nullopt;
                }
                for (std::size_t i = digits; i < kMicrosecondDigits; ++i) {
                    micros *= 10;
                }
                timeOfDay += microseconds{micros};
            }
        }
    }
    const WallClock::TimePoint asUtc = WallClock::TimePoint{sys_days{date}.time_since_epoch()} + timeOfDay;
    if (position == text.size()) {
        // Local time: the offset in force at that local time, found in two steps.
        const seconds guess = zone.utcOffsetAt(asUtc);
        return withinReadableYears(asUtc - zone.utcOffsetAt(asUtc - guess));
    }
    const auto offset = parseOffset(text.substr(position));
    if (!offset) {
        return std::nullopt;
    }
    return withinReadableYears(asUtc - *offset);
}

}  // namespace quorvel
