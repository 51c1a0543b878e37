#pragma once

#include "core/navigation/destination_match.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel::navigation {

// Score thresholds of the decision steps.
inline constexpr double kNearFloor = 45;
inline constexpr double kNearSpread = 20;
inline constexpr double kNoPlaceNearFloor = 20;
inline constexpr double kConfidentScore = 70;
inline constexpr double kConfidentGap = 8;
inline constexpr double kDocumentGuessScore = 60;

// The matches close to the first: the first three, in order, that reach the larger of the floor
// and the first score minus 20.
std::vector<DestinationMatch> nearMatches(const std::vector<DestinationMatch>& ranked, double floor = kNearFloor);

// A destination whose parameter names a record that the document agent can look up by name.
bool hasRecords(const AppDestination& destination);

// What the decision steps need beyond the reading: the ranking of the query with the caller's
// filter, and ways to rank more on demand.
struct NavigationDecisionInputs {
    std::vector<DestinationMatch> ranked;
    // The query ranked over the destinations the filter rejects.
    std::function<std::vector<DestinationMatch>()> rankRejected;
    // A text ranked with the filter.
    std::function<std::vector<DestinationMatch>(std::string_view)> rankWithFilter;
    // Some word of the text is in no destination term.
    std::function<bool(std::string_view)> hasUnknownWord;
};

// Turns a reading with a non-empty query and its ranking into an answer, or none.
std::optional<ParsedNavigation> decideNavigation(const NavigationReading& reading,
                                                 const NavigationDecisionInputs& inputs);

}  // namespace quorvel::navigation
