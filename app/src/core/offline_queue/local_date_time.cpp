#include "core/offline_queue/local_date_time.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

namespace quorvel {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// Local wall time of a UTC instant, by the machine's zone rules; nothing when the system
// cannot convert it.
std::optional<LocalTimeMicros> toLocal(std::chrono::sys_time<microseconds> instant) {
    const auto wholeSeconds = std::chrono::floor<seconds>(instant);
    const microseconds fraction = instant - wholeSeconds;
    const std::int64_t count = wholeSeconds.time_since_epoch().count();
    if (count < std::numeric_limits<std::time_t>::min() || count > std::numeric_limits<std::time_t>::max()) {
        return std::nullopt;
    }
    const auto asTimeT = static_cast<std::time_t>(count);
    std::tm fields{};
    if (localtime_r(&asTimeT, &fields) == nullptr) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{fields.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(fields.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(fields.tm_mday)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    return LocalTimeMicros{std::chrono::local_days{date}.time_since_epoch() + hours{fields.tm_hour} +
                         minutes{fields.tm_min} + seconds{fields.tm_sec} + fraction};
}

// A small cursor over the text; every read either consumes what it matched or nothing.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    bool peek(char c) const { return position_ < text_.size() && text_[position_] == c; }
    bool take(char c) {
        if (!peek(c)) {
            return false;
        }
        ++position_;
        return true;
    }
    std::size_t digitsAhead() const {
        std::size_t n = 0;
        while (position_ + n < text_.size() && text_[position_ + n] >= '0' && text_[position_ + n] <= '9') {
            ++n;
        }
        return n;
    }
    // Exactly `count` digits (callers check digitsAhead first).
    int number(std::size_t count) {
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            value = value * 10 + (text_[position_++] - '0');
        }
        return value;
    }
    bool twoDigits(int& out) {
        if (digitsAhead() < 2) {
            return false;
        }
        out = number(2);
        return true;
    }
    // Two digits, optionally after `separator`; consumes nothing when they are not there.
    bool twoDigitsAfter(char separator, int& out) {
        const std::size_t start = position_;
        take(separator);
        if (twoDigits(out)) {
            return true;
        }
        position_ = start;
        return false;
    }
    // The first six digits of a fraction as microseconds; further digits are skipped.
    microseconds fraction() {
        const std::size_t count = digitsAhead();
        std::int64_t micros = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            micros = micros * 10 + (i < count ? text_[position_ + i] - '0' : 0);
        }
        position_ += count;
        return microseconds{micros};
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

void appendPadded(std::string& out, long long value, int width) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    out += buffer;
}

}  // namespace

LocalTimeMicros systemLocalNow() {
    const auto now = std::chrono::time_point_cast<microseconds>(std::chrono::system_clock::now());
    if (auto local = toLocal(now)) {
        return *local;
    }
    return LocalTimeMicros{now.time_since_epoch()};
}

std::string formatLocalDateTime(LocalTimeMicros time) {
    const auto day = std::chrono::floor<days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss<microseconds> clock{time - day};
    const int year = static_cast<int>(date.year());
    std::string out;
    if (year < 0) {
        out += '-';
    }
    const long long absYear = year < 0 ? -static_cast<long long>(year) : year;
    if (absYear <= kLocalDateTimeMaxYear) {
        appendPadded(out, absYear, 4);
    } else {
        if (year >= 0) {
            out += '+';
        }
        appendPadded(out, absYear, 6);
    }
    out += '-';
    appendPadded(out, static_cast<unsigned>(date.month()), 2);
    out += '-';
    appendPadded(out, static_cast<unsigned>(date.day()), 2);
    out += 'T';
    appendPadded(out, clock.hours().count(), 2);
    out += ':';
    appendPadded(out, clock.minutes().count(), 2);
    out += ':';
    appendPadded(out, clock.seconds().count(), 2);
    out += '.';
    const long long micros = clock.subseconds().count();
    appendPadded(out, micros / 1000, 3);
    if (micros % 1000 != 0) {
        appendPadded(out, micros % 1000, 3);
    }
    return out;
}

std::optional<LocalTimeMicros> parseLocalDateTime(std::string_view text) {
    Reader in(text);
    // Date: [+-]?YYYY[YY] -? MM -? DD. Without separators the month and day are the last four
    // digits of the run: "20240305".
    const bool negative = in.peek('-');
    if (!in.take('+')) {
        in.take('-');
    }
    const std::size_t run = in.digitsAhead();
    const std::size_t yearDigits = run <= 6 ? run : (run >= 8 && run <= 10 ? run - 4 : 0);
    if (yearDigits < 4) {
        return std::nullopt;
    }
    const int year = (negative ? -1 : 1) * in.number(yearDigits);
    int month = 0;
    int day = 0;
    if (!in.twoDigitsAfter('-', month) || !in.twoDigitsAfter('-', day)) {
        return std::nullopt;
    }
    // Time: [T ]HH [:?MM [:?SS [[.,]fraction]]], then an optional zone.
    int hour = 0;
    int minute = 0;
    int second = 0;
    microseconds fraction{0};
    std::optional<minutes> offset;
    if (in.take('T') || in.take(' ')) {
        if (!in.twoDigits(hour)) {
            return std::nullopt;
        }
        if (in.twoDigitsAfter(':', minute) && in.twoDigitsAfter(':', second) && (in.take('.') || in.take(','))) {
            if (in.digitsAhead() == 0) {
                return std::nullopt;
            }
            fraction = in.fraction();
        }
        const bool spaced = in.take(' ');
        if (in.take('Z') || in.take('z')) {
            offset = minutes{0};
        } else if (in.peek('+') || in.peek('-')) {
            const int sign = in.take('-') ? -1 : 1;
            in.take('+');
            int offsetHours = 0;
            int offsetMinutes = 0;
            if (!in.twoDigits(offsetHours)) {
                return std::nullopt;
            }
            in.twoDigitsAfter(':', offsetMinutes);
            if (offsetHours > 23 || offsetMinutes > 59) {
                return std::nullopt;
            }
            offset = minutes{sign * (offsetHours * 60 + offsetMinutes)};
        } else if (spaced) {
            return std::nullopt;
        }
    }
    if (!in.atEnd() || year < kLocalDateTimeMinYear || year > kLocalDateTimeMaxYear || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    const auto sinceEpoch = std::chrono::local_days{date}.time_since_epoch() + hours{hour} + minutes{minute} +
                            seconds{second} + fraction;
    if (!offset) {
        return LocalTimeMicros{sinceEpoch};
    }
    // The zone may move the time past the years the text forms can write.
    const auto local = toLocal(std::chrono::sys_time<microseconds>{sinceEpoch - *offset});
    if (!local) {
        return std::nullopt;
    }
    const int localYear = static_cast<int>(std::chrono::year_month_day{std::chrono::floor<days>(*local)}.year());
    if (localYear < kLocalDateTimeMinYear || localYear > kLocalDateTimeMaxYear) {
        return std::nullopt;
    }
    return local;
}

}  // namespace quorvel
