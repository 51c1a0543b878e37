#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/async/scheduler.h"
#include "core/telemetry/local_date_time.h"
#include "features/search/data/parsed_query.h"

namespace quorvel::search {

// The local moments the relative date words count from, read once per parse.
struct QueryClockReading {
    QueryDateTime now{};
    // Local time seven 24-hour days and one 24-hour day before now (across a daylight-saving
    // change these need not be the same time of day as now).
    QueryDateTime sevenDaysBefore{};
    QueryDateTime dayBefore{};

    static QueryClockReading at(WallClock::TimePoint instant, const LocalTimeZone& zone);
};

struct QueryDateMatch {
    QueryDateRange range{};
    // The part of the lower-case query that named the period.
    std::u16string matchedText{};
};

// The period a lower-case query names: "last week", "last month", "last year", "this month",
// "this year", "today", "yesterday", a month name with an optional year, an ISO date range
// ("2024/01/05 to 2024/02/10") or a year 20xx; the first rule that applies wins.
std::optional<QueryDateMatch> extractQueryDateRange(std::u16string_view loweredQuery, const QueryClockReading& clock);

// "2024-01-05" or "2024/01/05" at local midnight: four-digit year, two-digit month and day;
// months and days out of range carry over as on a calendar. Anything else gives nothing.
std::optional<QueryDateTime> readQueryDate(std::string_view text);

}  // namespace quorvel::search
