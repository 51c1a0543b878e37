#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::jobs {

// A date and time as the job list keeps it: calendar fields down to the microsecond, read either
// as local time (written without a zone) or as UTC (written with a trailing "Z"). Two values are
// equal when their fields and their kind are.
class JobDateTime {
public:
    using Microseconds = std::chrono::microseconds;

    // Latest and earliest representable moment: 100,000,000 days either side of 1970-01-01.
    static constexpr std::int64_t kMaxMicroseconds = 8'640'000'000'000'000'000;

    // 1970-01-01T00:00:00.000, local.
    JobDateTime() = default;

    static JobDateTime local(std::chrono::local_time<Microseconds> time);
    static JobDateTime utc(std::chrono::sys_time<Microseconds> time);
    // Local time from calendar fields; fields out of range carry over ("2024-01-32" is 1 February).
    static JobDateTime localFields(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour = 0,
                                   std::int64_t minute = 0, std::int64_t second = 0, std::int64_t microsecond = 0);

    bool isUtc() const noexcept { return utc_; }
    // The fields as a count from 1970-01-01T00:00:00 of the same kind (local or UTC).
    Microseconds sinceEpochFields() const noexcept { return fields_; }

    JobDateTime operator+(Microseconds delta) const;

    // ISO-8601 extended form: "2024-03-05T14:07:09.120", three more digits when the microseconds
    // are not zero ("…09.120450"), and "Z" after UTC times. Years outside 0..9999 take a sign and
    // six digits ("+012345-…").
    std::string toIso8601() const;

    // Reads what toIso8601 writes and the usual ISO-8601 variants: date only, basic form without
    // "-" and ":", "T" or a blank before the time, minutes or seconds left out, a fraction after
    // "." or "," (digits past the microseconds are dropped), and a zone "Z" or "+hh", "+hhmm",
    // "+hh:mm" (a time with an offset is turned into UTC). Fields out of range carry over as in
    // localFields. Nothing for any other text or a moment beyond kMaxMicroseconds.
    static std::optional<JobDateTime> parse(std::string_view text);

    friend bool operator==(const JobDateTime&, const JobDateTime&) = default;

private:
    JobDateTime(Microseconds fields, bool utc) : fields_(fields), utc_(utc) {}

    Microseconds fields_{0};
    bool utc_ = false;
};

}  // namespace quorvel::jobs
