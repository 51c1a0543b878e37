#pragma once

#include <cstdint>
#include <optional>

namespace quorvel::zip {

// A wall-clock time as ZIP headers keep it: calendar fields without a time zone (local time for
// DOS stamps). Fields are in range once made through normalized().
struct ZipDateTime {
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The time of these fields, with values beyond their range carried into the next unit as
    // calendar arithmetic does (30 February is 1 or 2 March, hour 24 the next day).
    static ZipDateTime normalized(int year, int month, int day, int hour, int minute, int second);

    // The current local time.
    static ZipDateTime now();

    friend bool operator==(const ZipDateTime&, const ZipDateTime&) = default;
};

// The date and time words of a DOS stamp.
struct DosStamp {
    std::uint16_t date = 0;
    std::uint16_t time = 0;

    friend bool operator==(const DosStamp&, const DosStamp&) = default;
};

inline constexpr int kDosEpochYear = 1980;
inline constexpr int kDosLastYear = 2107;
// 1 January 1980, the date written for times before the DOS epoch.
inline constexpr std::uint16_t kDosEpochDate = 33;

// The DOS stamp of a time: times before 1980 become 1 January 1980 00:00, years after 2107 are
// written as 2107 with their own month, day and time; seconds are rounded down to even.
DosStamp dosStampOf(const ZipDateTime& time);

// The time a DOS stamp names, or none when the date is 0 or its month or day is invalid.
// Hours, minutes, seconds and days beyond their range carry over.
std::optional<ZipDateTime> dateTimeOfDos(std::uint16_t date, std::uint16_t time);

}  // namespace quorvel::zip
