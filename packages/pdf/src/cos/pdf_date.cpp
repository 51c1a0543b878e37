#include "cos/pdf_date.h"

#include <cstdio>

namespace quorvel::pdf {

std::string PdfDate::format(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    char buf[64];
    std::snprintf(buf, sizeof buf, "D:%04d%02u%02u%02ld%02ld%02ldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return buf;
}

}  // namespace quorvel::pdf
