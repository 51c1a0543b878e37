#pragma once

#include <chrono>
#include <string>

namespace quorvel {

// Dates and times in the current default formatting locale (setCurrentAppLanguage, which the
// root application keeps at the app language), from CLDR skeletons on the Gregorian calendar.
// A locale without date data falls back to English instead of failing. Values are local
// wall-clock times, shown as given (no time-zone conversion). English examples in comments.

std::string formatDayMonthYear(std::chrono::local_seconds when);      // yMMMd: "Jan 5, 2026"
std::string formatDayMonthYearTime(std::chrono::local_seconds when);  // yMMMd jm: "Jan 5, 2026 3:07 PM"
std::string formatDayWithWeekday(std::chrono::local_seconds when);    // yMMMEd: "Mon, Jan 5, 2026"
std::string formatTimeOfDay(std::chrono::local_seconds when);         // jm: "3:07 PM"
std::string formatDayMonth(std::chrono::local_seconds when);          // MMMd: "Jan 5"

// The weekday's full name, 1 = Monday to 7 = Sunday ("Monday"); the name of the day of
// 1 January 2024 plus weekday - 1 days, so other numbers wrap around the week.
std::string weekdayLongName(int weekday);

// A point in time as the device's local wall-clock time (the system time zone).
std::chrono::local_seconds toLocalTime(std::chrono::system_clock::time_point when);

}  // namespace quorvel
