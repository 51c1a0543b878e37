#include "zip/zip_date_time.h"

#include <chrono>
#include <ctime>

namespace quorvel::zip {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12, any day).
std::int64_t daysFromCivil(std::int64_t year, int month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + (day - 1);
}

void civilFromDays(std::int64_t days, ZipDateTime& out) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

ZipDateTime ZipDateTime::normalized(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
    const std::int64_t fullYear = year + floorDiv(monthIndex, 12);
    const int monthInYear = static_cast<int>(monthIndex - floorDiv(monthIndex, 12) * 12) + 1;
    const std::int64_t seconds = static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
    const std::int64_t days = daysFromCivil(fullYear, monthInYear, day) + floorDiv(seconds, kSecondsPerDay);
    const std::int64_t secondOfDay = seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
    ZipDateTime out;
    civilFromDays(days, out);
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    return out;
}

ZipDateTime ZipDateTime::now() {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return normalized(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec);
}

DosStamp dosStampOf(const ZipDateTime& time) {
    const ZipDateTime t = ZipDateTime::normalized(time.year, time.month, time.day, time.hour, time.minute, time.second);
    if (t.year < kDosEpochYear) {
        return {kDosEpochDate, 0};
    }
    const int year = t.year > kDosLastYear ? kDosLastYear : t.year;
    return {static_cast<std::uint16_t>((year - kDosEpochYear) * 512 + t.month * 32 + t.day),
            static_cast<std::uint16_t>(t.hour * 2048 + t.minute * 32 + t.second / 2)};
}

std::optional<ZipDateTime> dateTimeOfDos(std::uint16_t date, std::uint16_t time) {
    const int month = (date >> 5) & 0xF;
    const int day = date & 0x1F;
    if (date == 0 || month < 1 || month > 12 || day == 0) {
        return std::nullopt;
    }
    return ZipDateTime::normalized(kDosEpochYear + (date >> 9), month, day, time >> 11, (time >> 5) & 0x3F,
                                   2 * (time & 0x1F));
}

}  // namespace quorvel::zip
