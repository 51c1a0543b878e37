#include "core/navigation/navigation_decision.h"

#include <algorithm>
#include <utility>

namespace quorvel::navigation {
namespace {

NavigateIntent navigateTo(const NavigationReading& reading, DestinationMatch match, bool explicitRequest,
                          bool namesRecord = false) {
    NavigateIntent intent;
    intent.query = reading.query;
    intent.explicitRequest = explicitRequest;
    intent.match = std::move(match);
    intent.namesRecord = namesRecord;
    return intent;
}

ChooseIntent chooseAmong(const NavigationReading& reading, std::vector<DestinationMatch> options) {
    ChooseIntent intent;
    intent.query = reading.query;
    intent.explicitRequest = true;
    intent.options = std::move(options);
    return intent;
}

NoPlaceIntent noPlace(const NavigationReading& reading, std::vector<DestinationMatch> near) {
    NoPlaceIntent intent;
    intent.query = reading.query;
    intent.explicitRequest = true;
    intent.near = std::move(near);
    return intent;
}

OpenDocumentIntent openDocument(const NavigationReading& reading, std::string documentText, bool recent,
                                std::vector<DestinationMatch> near) {
    OpenDocumentIntent intent;
    intent.query = reading.query;
    intent.explicitRequest = true;
    intent.documentText = std::move(documentText);
    intent.recent = recent;
    intent.near = std::move(near);
    return intent;
}

std::vector<DestinationMatch> sureMatches(const std::vector<DestinationMatch>& ranked) {
    std::vector<DestinationMatch> sure;
    std::copy_if(ranked.begin(), ranked.end(), std::back_inserter(sure),
                 [](const DestinationMatch& match) { return match.isSure(); });
    return sure;
}

std::optional<ParsedNavigation> pickFromNear(const NavigationReading& reading, std::vector<DestinationMatch> near) {
    if (near.size() == 1) {
        return navigateTo(reading, std::move(near.front()), true);
    }
    return chooseAmong(reading, std::move(near));
}

}  // namespace

std::vector<DestinationMatch> nearMatches(const std::vector<DestinationMatch>& ranked, double floor) {
    std::vector<DestinationMatch> near;
    if (ranked.empty()) {
        return near;
    }
    const double threshold = std::max(floor, ranked.front().score - kNearSpread);
    for (const DestinationMatch& match : ranked) {
        if (near.size() == 3) {
            break;
        }
        if (match.score >= threshold) {
            near.push_back(match);
        }
    }
    return near;
}

bool hasRecords(const AppDestination& destination) {
    if (!destination.param) {
        return false;
    }
    switch (destination.param->kind) {
        case DestinationParamKind::document:
        case DestinationParamKind::workspace:
        case DestinationParamKind::whiteboard:
        case DestinationParamKind::daubly:
        case DestinationParamKind::conversion:
        case DestinationParamKind::base:
            return true;
        default:
            return false;
    }
}

std::optional<ParsedNavigation> decideNavigation(const NavigationReading& reading,
                                                 const NavigationDecisionInputs& inputs) {
    const std::vector<DestinationMatch>& ranked = inputs.ranked;
    const DestinationMatch* top = ranked.empty() ? nullptr : &ranked.front();

    std::vector<DestinationMatch> collected;
    for (const DestinationMatch& match : ranked) {
        if (match.isSure() && (match.strong || reading.verb)) {
            collected.push_back(match);
        }
    }
    if (collected.size() == 1) {
        return navigateTo(reading, std::move(collected.front()), reading.verb);
    }
    if (collected.size() >= 2) {
        std::stable_sort(collected.begin(), collected.end(),
                         [](const DestinationMatch& a, const DestinationMatch& b) { return a.weight > b.weight; });
        if (collected[0].weight > collected[1].weight) {
            return navigateTo(reading, std::move(collected.front()), reading.verb);
        }
        collected.resize(std::min<std::size_t>(collected.size(), 3));
        return chooseAmong(reading, std::move(collected));
    }

    // a. A place the caller may not open, named exactly: navigate anyway, so the caller can say why not.
    if (top == nullptr || top->score < kSureMatchScore) {
        std::vector<DestinationMatch> rejectedSure = sureMatches(inputs.rankRejected());
        if (reading.verb && rejectedSure.size() == 1) {
            return navigateTo(reading, std::move(rejectedSure.front()), true);
        }
    }
    // b. "open my last …": a record destination named exactly, or else a document by name.
    if (reading.recent && reading.verb) {
        if (reading.withoutRecent.empty()) {
            return std::nullopt;
        }
        std::vector<DestinationMatch> recentRanked = inputs.rankWithFilter(reading.withoutRecent);
        std::vector<DestinationMatch> sure = sureMatches(recentRanked);
        if (sure.size() == 1 && sure.front().destination->param && hasRecords(*sure.front().destination)) {
            return navigateTo(reading, std::move(sure.front()), true, true);
        }
        return openDocument(reading, reading.withoutRecent, true, nearMatches(recentRanked));
    }
    // c.
    if (!reading.verb || top == nullptr) {
        if (reading.goVerb) {
            return noPlace(reading, {});
        }
        return std::nullopt;
    }
    // d. One record destination whose leftover words name something unknown: the record.
    const double best = top->score;
    const double second = ranked.size() > 1 ? ranked[1].score : 0;
    const DestinationMatch* recordCandidate = nullptr;
    int recordCandidates = 0;
    for (const DestinationMatch& match : ranked) {
        if (match.score >= kConfidentScore && match.score >= best - kConfidentGap && hasRecords(*match.destination) &&
            inputs.hasUnknownWord(match.leftover)) {
            recordCandidate = &match;
            ++recordCandidates;
        }
    }
    if (recordCandidates == 1) {
        return navigateTo(reading, *recordCandidate, true, true);
    }
    // e. Unknown words beside a fair match read as the name of a document.
    if (!reading.goVerb && best >= kDocumentGuessScore && inputs.hasUnknownWord(top->leftover)) {
        return openDocument(reading, reading.query, false, nearMatches(ranked));
    }
    // f.
    if (best >= kConfidentScore && best - second >= kConfidentGap) {
        return navigateTo(reading, *top, true);
    }
    // g.
    if (best >= kNearFloor) {
        return pickFromNear(reading, nearMatches(ranked));
    }
    // h.
    if (reading.goVerb) {
        return noPlace(reading, nearMatches(ranked, kNoPlaceNearFloor));
    }
    return std::nullopt;
}

}  // namespace quorvel::navigation
