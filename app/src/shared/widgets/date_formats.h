#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace quorvel::widgets {

// Both take a local wall-clock time (no time-zone shift is applied) and the app language code,
// and fall back to English when the language has no date data.

// Abbreviated weekday, abbreviated month and day of month (skeleton "MMMEd"), e.g. "Thu, Dec 17".
[[nodiscard]] std::string formatDayMonthWeekday(std::chrono::local_seconds time, std::string_view languageCode);

// Full weekday, full month, day and year (skeleton "yMMMMEEEEd"), e.g. "Thursday, December 17, 2026".
[[nodiscard]] std::string formatDayLong(std::chrono::local_seconds time, std::string_view languageCode);

// The same in the current app language (setCurrentAppLanguage).
[[nodiscard]] std::string formatDayMonthWeekday(std::chrono::local_seconds time);
[[nodiscard]] std::string formatDayLong(std::chrono::local_seconds time);

}  // namespace quorvel::widgets
