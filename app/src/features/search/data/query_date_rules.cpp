#include "features/search/data/query_date_rules.h"

#include <chrono>

#include "features/search/data/query_text.h"
#include "regex/regex.h"

namespace quorvel::search {
namespace {

constexpr regex::RegexFlags kIgnoreCase{.caseInsensitive = true};

QueryDateTime localMoment(WallClock::TimePoint instant, const LocalTimeZone& zone) {
    const auto local = std::chrono::floor<std::chrono::seconds>(instant) + zone.utcOffsetAt(instant);
    return QueryDateTime::fromSecondsSinceEpoch(local.time_since_epoch().count());
}

QueryDateTime startOfDay(const QueryDateTime& moment) { return QueryDateTime{moment.year, moment.month, moment.day}; }

QueryDateTime endOfDay(const QueryDateTime& moment) {
    return QueryDateTime{moment.year, moment.month, moment.day, 23, 59, 59};
}

QueryDateTime secondBefore(const QueryDateTime& moment) {
    return QueryDateTime::fromSecondsSinceEpoch(moment.secondsSinceEpoch() - 1);
}

// From the first day of `month` (carried into the year) up to one second before the first day
// of the month `months` later.
QueryDateRange monthsFrom(int year, int month, int months) {
    return {QueryDateTime::normalized(year, month, 1), secondBefore(QueryDateTime::normalized(year, month + months, 1))};
}

QueryDateMatch phrase(std::u16string_view text, QueryDateRange range) { return {range, std::u16string(text)}; }

std::optional<regex::RegexMatch> firstMatch(const regex::Regex& pattern, std::u16string_view text) {
    try {
        return pattern.firstMatch(text);
    } catch (const regex::RegexLimitError&) {
        return std::nullopt;
    }
}

std::optional<QueryDateMatch> namedMonth(std::u16string_view text, const QueryDateTime& now) {
    static const regex::Regex pattern(
        R"((?:in|from|of)?\s*(january|february|march|april|may|june|july|august|september|october|november|december)\s*(\d{4})?)",
        kIgnoreCase);
    static constexpr std::u16string_view kMonths[] = {u"january", u"february", u"march",     u"april",
                                                      u"may",     u"june",     u"july",      u"august",
                                                      u"september", u"october", u"november", u"december"};
    const std::optional<regex::RegexMatch> match = firstMatch(pattern, text);
    if (!match) {
        return std::nullopt;
    }
    const std::u16string name = query_text::lower(match->group16(1));
    int month = 1;
    for (int index = 0; index < 12; ++index) {
        if (kMonths[index] == name) {
            month = index + 1;
        }
    }
    const int year = match->hasGroup(2) ? std::stoi(match->group(2)) : now.year;
    return QueryDateMatch{monthsFrom(year, month, 1), match->group16(0)};
}

std::optional<QueryDateMatch> isoRange(std::u16string_view text) {
    static const regex::Regex pattern(
        R"((\d{4}[-/]\d{1,2}[-/]\d{1,2})\s*(?:to|-)\s*(\d{4}[-/]\d{1,2}[-/]\d{1,2}))", kIgnoreCase);
    const std::optional<regex::RegexMatch> match = firstMatch(pattern, text);
    if (!match) {
        return std::nullopt;
    }
    const std::optional<QueryDateTime> start = readQueryDate(match->group(1));
    const std::optional<QueryDateTime> end = readQueryDate(match->group(2));
    if (!start || !end) {
        return std::nullopt;
    }
    return QueryDateMatch{{*start, *end}, match->group16(0)};
}

std::optional<QueryDateMatch> wholeYear(std::u16string_view text) {
    static const regex::Regex pattern(R"(\b(20\d{2})\b)", kIgnoreCase);
    const std::optional<regex::RegexMatch> match = firstMatch(pattern, text);
    if (!match) {
        return std::nullopt;
    }
    return QueryDateMatch{monthsFrom(std::stoi(match->group(1)), 1, 12), match->group16(0)};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

QueryClockReading QueryClockReading::at(WallClock::TimePoint instant, const LocalTimeZone& zone) {
    using std::chrono::hours;
    return {localMoment(instant, zone), localMoment(instant - hours(7 * 24), zone),
            localMoment(instant - hours(24), zone)};
}

std::optional<QueryDateMatch> extractQueryDateRange(std::u16string_view text, const QueryClockReading& clock) {
    const QueryDateTime& now = clock.now;
    if (query_text::contains(text, u"last week")) {
        return phrase(u"last week", {startOfDay(clock.sevenDaysBefore), endOfDay(now)});
    }
    if (query_text::contains(text, u"last month")) {
        return phrase(u"last month", monthsFrom(now.year, now.month - 1, 1));
    }
    if (query_text::contains(text, u"last year")) {
        return phrase(u"last year", monthsFrom(now.year - 1, 1, 12));
    }
    if (query_text::contains(text, u"this month")) {
        return phrase(u"this month", monthsFrom(now.year, now.month, 1));
    }
    if (query_text::contains(text, u"this year")) {
        return phrase(u"this year", monthsFrom(now.year, 1, 12));
    }
    if (query_text::contains(text, u"today")) {
        return phrase(u"today", {startOfDay(now), endOfDay(now)});
    }
    if (query_text::contains(text, u"yesterday")) {
        return phrase(u"yesterday", {startOfDay(clock.dayBefore), endOfDay(clock.dayBefore)});
    }
    if (auto month = namedMonth(text, now)) {
        return month;
    }
    if (auto range = isoRange(text)) {
        return range;
    }
    return wholeYear(text);
}

std::optional<QueryDateTime> readQueryDate(std::string_view text) {
    // YYYY-MM-DD after slashes become hyphens.
    if (text.size() != 10) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        const bool separator = index == 4 || index == 7;
        if (separator ? (text[index] != '-' && text[index] != '/') : !isDigit(text[index])) {
            return std::nullopt;
        }
    }
    const auto number = [&text](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t index = from; index < from + count; ++index) {
            value = value * 10 + (text[index] - '0');
        }
        return value;
    };
    return QueryDateTime::normalized(number(0, 4), number(5, 2), number(8, 2));
}

}  // namespace quorvel::search
