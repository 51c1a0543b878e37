#include "features/documents/data/offline_local_time.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace quorvel::documents {

std::string formatLocalTimestamp(WallClock::TimePoint instant, const LocalTimeZone& zone) {
    using namespace std::chrono;
    const auto local = instant + zone.utcOffsetAt(instant);
    const auto day = floor<days>(local);
    const year_month_day date{sys_days(day.time_since_epoch())};
    const hh_mm_ss time{local - day};
    const auto fraction = duration_cast<microseconds>(time.subseconds()).count();
    const int millis = static_cast<int>(fraction / 1000);
    const int micros = static_cast<int>(fraction % 1000);

    char buffer[48];
    const int written =
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()), millis);
    std::string text(buffer, written > 0 ? static_cast<std::size_t>(written) : 0);
    if (micros != 0) {
        std::snprintf(buffer, sizeof buffer, "%03d", micros);
        text += buffer;
    }
    return text;
}

std::optional<WallClock::TimePoint> parseLocalTimestamp(std::string_view text, const LocalTimeZone& zone) {
    return parseIso8601(text, zone);
}

}  // namespace quorvel::documents
