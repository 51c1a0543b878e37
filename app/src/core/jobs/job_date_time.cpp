#include "core/jobs/job_date_time.h"

#include <cstdio>
#include <cstdlib>

namespace quorvel::jobs {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;
// Years beyond this cannot hold a moment within kMaxMicroseconds; refusing them first keeps
// the arithmetic below from overflowing.
constexpr std::int64_t kMaxYear = 275'760;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm); month 1..12.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

struct CivilDate {
    std::int64_t year;
    std::int64_t month;
    std::int64_t day;
};

CivilDate civilFromDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = floorDiv(days, 146'097);
    const std::int64_t dayOfEra = days - era * 146'097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Field counts with carry-over; nothing when the moment lies beyond the representable range.
std::optional<std::int64_t> fieldsToMicros(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                                           std::int64_t minute, std::int64_t second, std::int64_t microsecond) {
    if (std::llabs(year) > kMaxYear || std::llabs(month) > 1200 || std::llabs(day) > 100'000 ||
        std::llabs(hour) > 100'000 || std::llabs(minute) > 100'000 || std::llabs(second) > 100'000 ||
        std::llabs(microsecond) > 100'000'000) {
        return std::nullopt;
    }
    const std::int64_t monthIndex = month - 1;
    const std::int64_t carriedYear = year + floorDiv(monthIndex, 12);
    const std::int64_t carriedMonth = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    const std::int64_t days = daysFromCivil(carriedYear, carriedMonth, 1) + day - 1;
    const std::int64_t micros = days * kMicrosPerDay + hour * kMicrosPerHour + minute * kMicrosPerMinute +
                                second * kMicrosPerSecond + microsecond;
    if (std::llabs(micros) > JobDateTime::kMaxMicroseconds) {
        return std::nullopt;
    }
    return micros;
}

class IsoReader {
public:
    explicit IsoReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    std::size_t position() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }

    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

    // Exactly `count` digits.
    std::optional<std::int64_t> digits(std::size_t count) {
        if (text_.size() - pos_ < count) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[pos_ + i];
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        pos_ += count;
        return value;
    }

    // One or more digits read as a fraction of a second, in microseconds (digits past the sixth
    // are dropped).
    std::optional<std::int64_t> fraction() {
        std::int64_t micros = 0;
        std::size_t count = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            if (count < 6) {
                micros = micros * 10 + (text_[pos_] - '0');
            }
            ++count;
            ++pos_;
        }
        if (count == 0) {
            return std::nullopt;
        }
        for (std::size_t i = count; i < 6; ++i) {
            micros *= 10;
        }
        return micros;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

struct TimeOfDay {
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::int64_t microsecond = 0;
    bool utc = false;
    std::int64_t offsetMinutes = 0;  // east of UTC
};

// What follows the year: "-MM-DD" (each "-" optional), then an optional time with its zone, then
// the end of the text.
std::optional<std::pair<std::pair<std::int64_t, std::int64_t>, TimeOfDay>> readAfterYear(IsoReader& reader) {
    reader.take('-');
    const auto month = reader.digits(2);
    if (!month) {
        return std::nullopt;
    }
    reader.take('-');
    const auto day = reader.digits(2);
    if (!day) {
        return std::nullopt;
    }
    TimeOfDay time;
    if (reader.atEnd()) {
        return std::make_pair(std::make_pair(*month, *day), time);
    }
    if (!reader.take('T') && !reader.take(' ')) {
        return std::nullopt;
    }
    const auto hour = reader.digits(2);
    if (!hour) {
        return std::nullopt;
    }
    time.hour = *hour;
    const auto readOptionalField = [&reader](std::int64_t& field) {
        const std::size_t mark = reader.position();
        reader.take(':');
        if (const auto value = reader.digits(2)) {
            field = *value;
            return true;
        }
        reader.seek(mark);
        return false;
    };
    if (readOptionalField(time.minute) && readOptionalField(time.second)) {
        if (reader.take('.') || reader.take(',')) {
            const auto micros = reader.fraction();
            if (!micros) {
                return std::nullopt;
            }
            time.microsecond = *micros;
        }
    }
    if (reader.atEnd()) {
        return std::make_pair(std::make_pair(*month, *day), time);
    }
    if (reader.peek() == ' ') {
        reader.take(' ');
    }
    if (reader.take('Z') || reader.take('z')) {
        time.utc = true;
    } else if (reader.peek() == '+' || reader.peek() == '-') {
        const bool west = reader.peek() == '-';
        reader.take(reader.peek());
        const auto offsetHours = reader.digits(2);
        if (!offsetHours) {
            return std::nullopt;
        }
        std::int64_t offsetMinutes = 0;
        readOptionalField(offsetMinutes);
        time.utc = true;
        time.offsetMinutes = (west ? -1 : 1) * (*offsetHours * 60 + offsetMinutes);
    } else {
        return std::nullopt;
    }
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return std::make_pair(std::make_pair(*month, *day), time);
}

void appendPadded(std::string& out, std::int64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    out += buffer;
}

}  // namespace

JobDateTime JobDateTime::local(std::chrono::local_time<Microseconds> time) {
    return JobDateTime(time.time_since_epoch(), false);
}

JobDateTime JobDateTime::utc(std::chrono::sys_time<Microseconds> time) {
    return JobDateTime(time.time_since_epoch(), true);
}

JobDateTime JobDateTime::localFields(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                                     std::int64_t minute, std::int64_t second, std::int64_t microsecond) {
    const auto micros = fieldsToMicros(year, month, day, hour, minute, second, microsecond);
    return JobDateTime(Microseconds(micros.value_or(0)), false);
}

JobDateTime JobDateTime::operator+(Microseconds delta) const {
    return JobDateTime(fields_ + delta, utc_);
}

std::string JobDateTime::toIso8601() const {
    const std::int64_t micros = fields_.count();
    const std::int64_t days = floorDiv(micros, kMicrosPerDay);
    std::int64_t ofDay = micros - days * kMicrosPerDay;
    const CivilDate date = civilFromDays(days);

    std::string out;
    if (date.year >= 0 && date.year <= 9999) {
        appendPadded(out, date.year, 4);
    } else {
        out += date.year < 0 ? '-' : '+';
        appendPadded(out, std::llabs(date.year), 6);
    }
    out += '-';
    appendPadded(out, date.month, 2);
    out += '-';
    appendPadded(out, date.day, 2);
    out += 'T';
    appendPadded(out, ofDay / kMicrosPerHour, 2);
    ofDay %= kMicrosPerHour;
    out += ':';
    appendPadded(out, ofDay / kMicrosPerMinute, 2);
    ofDay %= kMicrosPerMinute;
    out += ':';
    appendPadded(out, ofDay / kMicrosPerSecond, 2);
    ofDay %= kMicrosPerSecond;
    out += '.';
    appendPadded(out, ofDay / 1000, 3);
    if (ofDay % 1000 != 0) {
        appendPadded(out, ofDay % 1000, 3);
    }
    if (utc_) {
        out += 'Z';
    }
    return out;
}

std::optional<JobDateTime> JobDateTime::parse(std::string_view text) {
    IsoReader reader(text);
    bool negative = false;
    if (reader.take('-')) {
        negative = true;
    } else {
        reader.take('+');
    }
    const std::size_t yearStart = reader.position();
    // The year takes four to six digits; the longest reading that lets the rest fit wins.
    for (std::size_t yearDigits = 6; yearDigits >= 4; --yearDigits) {
        reader.seek(yearStart);
        const auto year = reader.digits(yearDigits);
        if (!year) {
            continue;
        }
        const auto rest = readAfterYear(reader);
        if (!rest) {
            continue;
        }
        const auto& [monthDay, time] = *rest;
        const auto micros = fieldsToMicros(negative ? -*year : *year, monthDay.first, monthDay.second, time.hour,
                                           time.minute - time.offsetMinutes, time.second, time.microsecond);
        if (!micros) {
            return std::nullopt;
        }
        return JobDateTime(Microseconds(*micros), time.utc);
    }
    return std::nullopt;
}

}  // namespace quorvel::jobs
