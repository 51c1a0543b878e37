#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvel::text {

enum class DateUnit { day, week, month, year };
enum class RelativeDate { today, yesterday, thisWeek, lastWeek, thisMonth, lastMonth, thisYear, lastYear };
enum class DatePreposition { since, before, after, until, within };

inline constexpr DateUnit kDateUnits[] = {DateUnit::day, DateUnit::week, DateUnit::month, DateUnit::year};
inline constexpr RelativeDate kRelativeDates[] = {
    RelativeDate::today,     RelativeDate::yesterday, RelativeDate::thisWeek, RelativeDate::lastWeek,
    RelativeDate::thisMonth, RelativeDate::lastMonth, RelativeDate::thisYear, RelativeDate::lastYear};
inline constexpr DatePreposition kDatePrepositions[] = {DatePreposition::since, DatePreposition::before,
                                                        DatePreposition::after, DatePreposition::until,
                                                        DatePreposition::within};

// Text forms: the enum name and the member name joined by ".", such as "DateUnit.day".
std::string_view toString(DateUnit unit);
std::string_view toString(RelativeDate date);
std::string_view toString(DatePreposition preposition);

// A date expression found in a folded query: [start, end) in UTF-16 code units, which
// are also positions in the unfolded query.
struct DateHit {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const DateHit&) const = default;
};

struct YearHit : DateHit {
    int year = 0;
    bool operator==(const YearHit&) const = default;
};

struct MonthHit : DateHit {
    int month = 0;  // 1 to 12
    std::optional<int> year;
    bool operator==(const MonthHit&) const = default;
};

struct RangeHit : DateHit {
    int firstYear = 0;
    int lastYear = 0;
    bool operator==(const RangeHit&) const = default;
};

struct RelativeHit : DateHit {
    RelativeDate date = RelativeDate::today;
    bool operator==(const RelativeHit&) const = default;
};

// A rolling window such as "the last 3 weeks" or "two months ago".
struct RollingHit : DateHit {
    int count = 0;
    DateUnit unit = DateUnit::day;
    bool operator==(const RollingHit&) const = default;
};

struct PrepHit : DateHit {
    DatePreposition preposition = DatePreposition::within;
    bool operator==(const PrepHit&) const = default;
};

}  // namespace quorvel::text
