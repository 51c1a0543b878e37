#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/text/date_types.h"

namespace quorvel::text {

using AnyDateHit = std::variant<YearHit, MonthHit, RangeHit, RelativeHit, RollingHit, PrepHit>;

struct FoundDateHit {
    std::string languageCode;
    AnyDateHit hit;
    bool operator==(const FoundDateHit&) const = default;
};

// Every date hit of a raw query in every lexicon that DateLexicon::forText picks for it:
// per lexicon, in this order, years, months (short forms too), ranges, relative dates,
// last N, next N, within N, N ago and older than N; each year, month and range hit is
// followed by its governing preposition when it has one. Positions are UTF-16 code units
// of the query.
std::vector<FoundDateHit> findDateHits(std::string_view query);

// One hit as text, such as "YearHit 2023 [11,15)", "MonthHit 3/2024 [6,16)",
// "RollingHit 3 DateUnit.week [0,20)" or "PrepHit DatePreposition.since [0,6)".
std::string describeDateHit(const AnyDateHit& hit);

// All hits of a query on one line: "en: YearHit 2023 [11,15); en: PrepHit ..." or "none".
std::string describeDateHits(std::string_view query);

}  // namespace quorvel::text
