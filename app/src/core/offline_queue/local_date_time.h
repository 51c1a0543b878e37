#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// A date and time on this machine's wall clock, without a zone, to the microsecond.
using LocalTimeMicros = std::chrono::local_time<std::chrono::microseconds>;

// Years that the text forms below accept and write.
inline constexpr int kLocalDateTimeMaxYear = 9999;
inline constexpr int kLocalDateTimeMinYear = -9999;

// The current local date and time of this machine.
LocalTimeMicros systemLocalNow();

// ISO-8601 extended form without a zone: "2024-03-05T14:07:09.250", with three more digits
// when the microseconds are not zero ("...09.250031"). Negative years read "-0044".
std::string formatLocalDateTime(LocalTimeMicros time);

// Reads ISO-8601 dates and times: "2024-03-05", "20240305", "2024-03-05T14:07",
// "2024-03-05 14:07:09,5", "+002024-03-05T14:07:09.250031Z", "2024-03-05T14:07:09+01:30", and
// so on. A time with a zone is turned into this machine's local time. Fractions keep six
// digits; fields out of range (month 13, February 30, hour 24) give nothing, as does a year
// outside kLocalDateTimeMinYear..kLocalDateTimeMaxYear.
std::optional<LocalTimeMicros> parseLocalDateTime(std::string_view text);

}  // namespace quorvel
