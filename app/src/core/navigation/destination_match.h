#pragma once

#include "core/navigation/app_destination.h"

#include <string>
#include <variant>
#include <vector>

namespace quorvel::navigation {

// A match of 95 or more with nothing left over counts as sure.
inline constexpr double kSureMatchScore = 95;

// One ranked candidate destination for a request.
struct DestinationMatch {
    const AppDestination* destination = nullptr;  // a row of the table the matcher ranks
    double score = 0;                             // 0 to 100
    std::string leftover;                         // request words the match did not explain
    bool strong = false;                          // the winning term has full weight (1 or more)
    double weight = 0;                            // the winning term's weight

    bool isSure() const { return score >= kSureMatchScore && leftover.empty(); }

    // "DestinationMatch(<id>, <score with one decimal>[, +\"<leftover>\"])".
    std::string toString() const;
};

// What every answer of the matcher carries: the request without command and filler words, and
// whether the request asked to go or open.
struct NavigationIntent {
    std::string query;
    bool explicitRequest = false;
};

// The request resolved to one destination.
struct NavigateIntent : NavigationIntent {
    DestinationMatch match;
    bool namesRecord = false;  // the request also names a record inside the destination
};

// Two or three destinations for the person to pick from.
struct ChooseIntent : NavigationIntent {
    std::vector<DestinationMatch> options;
};

// The request asked to go somewhere that no destination explains.
struct NoPlaceIntent : NavigationIntent {
    std::vector<DestinationMatch> near;
};

// The request names a document to open.
struct OpenDocumentIntent : NavigationIntent {
    std::string documentText;
    bool recent = false;  // the latest such document was asked for
    std::vector<DestinationMatch> near;
};

using ParsedNavigation = std::variant<NavigateIntent, ChooseIntent, NoPlaceIntent, OpenDocumentIntent>;

// The common part of any parsed answer.
const NavigationIntent& intentBase(const ParsedNavigation& parsed);

// What `DestinationMatcher::read` found in a request.
struct NavigationReading {
    std::string query;  // folded, without command and filler phrases
    bool verb = false;      // an open phrase was removed
    bool goVerb = false;    // a go phrase was removed
    bool recent = false;    // the query holds a recent phrase
    std::string withoutRecent;
};

}  // namespace quorvel::navigation
