#include "features/documents/domain/document_date_time.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace quorvel::documents {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kMicrosPerDay = kMicrosPerSecond * kSecondsPerDay;
// Six-digit years, as the extended form allows.
constexpr std::int64_t kLargestYear = 999'999;
// Moments further than this from 1970-01-01 are refused, so microseconds never overflow.
constexpr std::int64_t kMaxDaysFromEpoch = 100'000'000;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

bool isLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned daysInMonth(std::int64_t year, unsigned month) {
    static constexpr std::array<unsigned, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    bool take(char c) {
        if (peek() == c && !atEnd()) {
            ++pos_;
            return true;
        }
        return false;
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // Exactly `count` digits.
    std::optional<std::int64_t> digits(std::size_t count) {
        if (pos_ + count > text_.size()) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[pos_ + i];
            if (!isDigit(c)) {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        pos_ += count;
        return value;
    }
    std::size_t digitRun() const {
        std::size_t n = 0;
        while (pos_ + n < text_.size() && isDigit(text_[pos_ + n])) {
            ++n;
        }
        return n;
    }
    void skip(std::size_t count) { pos_ += count; }
    char at(std::size_t offset) const { return text_[pos_ + offset]; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string formatDocumentDateTime(DocumentDateTime time) {
    const std::int64_t micros = time.time_since_epoch().count();
    const std::int64_t days = floorDiv(micros, kMicrosPerDay);
    const std::int64_t inDay = micros - days * kMicrosPerDay;
    const CivilDate date = civilFromDays(days);
    const std::int64_t seconds = inDay / kMicrosPerSecond;
    const std::int64_t fraction = inDay % kMicrosPerSecond;

    std::array<char, 64> buffer{};
    std::string out;
    if (date.year >= 0 && date.year <= 9999) {
        std::snprintf(buffer.data(), buffer.size(), "%04lld", static_cast<long long>(date.year));
    } else {
        const long long magnitude = date.year < 0 ? -date.year : date.year;
        std::snprintf(buffer.data(), buffer.size(), "%c%06lld", date.year < 0 ? '-' : '+', magnitude);
    }
    out += buffer.data();
    std::snprintf(buffer.data(), buffer.size(), "-%02u-%02uT%02lld:%02lld:%02lld.%03lld", date.month, date.day,
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(fraction / 1000));
    out += buffer.data();
    if (fraction % 1000 != 0) {
        std::snprintf(buffer.data(), buffer.size(), "%03lld", static_cast<long long>(fraction % 1000));
        out += buffer.data();
    }
    out += 'Z';
    return out;
}

std::optional<DocumentDateTime> parseDocumentDateTime(std::string_view text, const LocalTimeZone& zone) {
    Cursor in(text);

    // Year: four digits, or a sign and four to six digits.
    int sign = 1;
    const bool signedYear = in.peek() == '+' || in.peek() == '-';
    if (signedYear) {
        sign = in.take('-') ? -1 : (in.take('+'), 1);
    }
    const std::size_t yearDigits = in.digitRun();
    if (yearDigits < 4 || yearDigits > 6 || (!signedYear && yearDigits != 4)) {
        return std::nullopt;
    }
    const auto yearMagnitude = in.digits(yearDigits);
    if (!yearMagnitude || *yearMagnitude > kLargestYear) {
        return std::nullopt;
    }
    const std::int64_t year = sign * *yearMagnitude;
    if (!in.take('-')) {
        return std::nullopt;
    }
    const auto month = in.digits(2);
    if (!month || !in.take('-')) {
        return std::nullopt;
    }
    const auto day = in.digits(2);
    if (!day || *month < 1 || *month > 12 || *day < 1 ||
        *day > daysInMonth(year, static_cast<unsigned>(*month))) {
        return std::nullopt;
    }

    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::int64_t micro = 0;
    if (in.take('T') || in.take('t') || in.take(' ')) {
        const auto h = in.digits(2);
        if (!h || !in.take(':')) {
            return std::nullopt;
        }
        const auto m = in.digits(2);
        if (!m) {
            return std::nullopt;
        }
        hour = *h;
        minute = *m;
        if (in.take(':')) {
            const auto s = in.digits(2);
            if (!s) {
                return std::nullopt;
            }
            second = *s;
            if (in.take('.') || in.take(',')) {
                const std::size_t run = in.digitRun();
                if (run == 0) {
                    return std::nullopt;
                }
                std::int64_t scale = 100'000;
                for (std::size_t i = 0; i < run; ++i) {
                    if (i < 6) {
                        micro += (in.at(i) - '0') * scale;
                        scale /= 10;
                    }
                }
                in.skip(run);
            }
        }
        if (hour > 23 || minute > 59 || second > 59) {
            return std::nullopt;
        }
    }

    std::optional<std::int64_t> offsetSeconds;
    if (in.take('Z') || in.take('z')) {
        offsetSeconds = 0;
    } else if (in.peek() == '+' || in.peek() == '-') {
        const int offsetSign = in.take('-') ? -1 : (in.take('+'), 1);
        const auto oh = in.digits(2);
        if (!oh) {
            return std::nullopt;
        }
        std::int64_t om = 0;
        if (!in.atEnd()) {
            in.take(':');
            const auto m = in.digits(2);
            if (!m) {
                return std::nullopt;
            }
            om = *m;
        }
        if (*oh > 23 || om > 59) {
            return std::nullopt;
        }
        offsetSeconds = offsetSign * (*oh * 3600 + om * 60);
    }
    if (!in.atEnd()) {
        return std::nullopt;
    }

    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    if (days > kMaxDaysFromEpoch || days < -kMaxDaysFromEpoch) {
        return std::nullopt;
    }
    const std::int64_t fieldMicros =
        days * kMicrosPerDay + (hour * 3600 + minute * 60 + second) * kMicrosPerSecond + micro;
    if (offsetSeconds) {
        return DocumentDateTime(std::chrono::microseconds(fieldMicros - *offsetSeconds * kMicrosPerSecond));
    }
    // Local time: take the zone's offset at the fields read as UTC, then once more at the moment
    // that gives, so a change of offset in between is met on its right side.
    const DocumentDateTime guess{std::chrono::microseconds(fieldMicros)};
    const auto firstOffset = std::chrono::duration_cast<std::chrono::microseconds>(zone.utcOffsetAt(guess));
    const DocumentDateTime first = guess - firstOffset;
    const auto secondOffset = std::chrono::duration_cast<std::chrono::microseconds>(zone.utcOffsetAt(first));
    return guess - secondOffset;
}

std::optional<DocumentDateTime> parseDocumentDateTime(std::string_view text) {
    static const SystemLocalTimeZone systemZone;
    return parseDocumentDateTime(text, systemZone);
}

}  // namespace quorvel::documents
