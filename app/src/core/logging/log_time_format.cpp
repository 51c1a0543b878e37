#include "core/logging/log_time_format.h"

#include <chrono>
#include <cstdio>

namespace quorvel {

std::string formatLogTime(WallClock::TimePoint time) {
    using namespace std::chrono;
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const auto sinceMidnight = time - day;
    const hh_mm_ss clock{duration_cast<microseconds>(sinceMidnight)};
    const auto micros = clock.subseconds().count();

    char buffer[48];
    const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02lld.%03lld",
                                     static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                                     static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                                     static_cast<int>(clock.minutes().count()),
                                     static_cast<long long>(clock.seconds().count()),
                                     static_cast<long long>(micros / 1000));
    std::string out(buffer, static_cast<std::size_t>(length));
    if (micros % 1000 != 0) {
        std::snprintf(buffer, sizeof buffer, "%03lld", static_cast<long long>(micros % 1000));
        out += buffer;
    }
    out += 'Z';
    return out;
}

}  // namespace quorvel
