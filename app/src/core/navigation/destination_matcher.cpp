#include "core/navigation/destination_matcher.h"

#include "core/navigation/destination_table.h"
#include "core/navigation/destination_title.h"
#include "core/navigation/fold_for_match.h"
#include "core/navigation/match_text.h"
#include "core/navigation/navigation_decision.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quorvel::navigation {
namespace {

constexpr double kExactScore = 100;
constexpr double kCompactScore = 99;
constexpr double kBelowExactCap = 98;
constexpr double kPrefixQuality = 0.85;
constexpr std::size_t kPrefixMinLength = 4;
constexpr std::size_t kPrefixMaxExtra = 3;
constexpr double kPartialScale = 40;
constexpr double kCoverageShare = 0.45;
constexpr double kCjkContainedBase = 60;
constexpr double kCjkContainedScale = 35;
constexpr double kCjkPartScale = 40;

// A token with its length in characters, which every comparison needs.
struct Token {
    std::string text;
    std::size_t length = 0;
};

Token makeToken(std::string text) {
    const std::size_t length = utf16Length(text);
    return Token{std::move(text), length};
}

struct Term {
    std::string key;
    std::string compact;
    std::size_t compactLength = 0;
    std::vector<Token> tokens;
    bool cjk = false;
    double weight = 0;
};

struct Fit {
    double score = 0;
    std::string rest;
};

struct Lexicon {
    PhraseList open;
    PhraseList go;
    PhraseList filler;
    PhraseList recent;
};

std::vector<std::string> unionOf(std::span<const DestinationLocaleTerms> locales,
                                 std::vector<std::string> DestinationLocaleTerms::*field) {
    std::vector<std::string> all;
    for (const DestinationLocaleTerms& locale : locales) {
        all.insert(all.end(), (locale.*field).begin(), (locale.*field).end());
    }
    return all;
}

double tokenQuality(const Token& a, const Token& b) {
    if (a.text == b.text) {
        return 1;
    }
    const bool aShorter = a.length <= b.length;
    const std::string_view shorter = aShorter ? a.text : b.text;
    const std::string_view longer = aShorter ? b.text : a.text;
    const std::size_t shortLength = aShorter ? a.length : b.length;
    const std::size_t longLength = aShorter ? b.length : a.length;
    if (shortLength >= kPrefixMinLength && longer.starts_with(shorter) && longLength - shortLength <= kPrefixMaxExtra) {
        return kPrefixQuality;
    }
    return 0;
}

Fit fitTerm(const Term& term, std::string_view query, const std::vector<Token>& queryTokens,
            std::string_view compactQuery, std::size_t compactQueryLength, bool queryCjk) {
    if (term.key.empty() || query.empty()) {
        return {};
    }
    if (term.key == query) {
        return {kExactScore, {}};
    }
    if (term.compact == compactQuery) {
        return {kCompactScore, {}};
    }
    if (!term.cjk && !queryCjk) {
        std::vector<bool> used(queryTokens.size(), false);
        std::size_t matched = 0;
        double qualitySum = 0;
        for (const Token& termToken : term.tokens) {
            double bestQuality = 0;
            std::size_t bestIndex = 0;
            for (std::size_t i = 0; i < queryTokens.size(); ++i) {
                if (used[i]) {
                    continue;
                }
                const double quality = tokenQuality(termToken, queryTokens[i]);
                if (quality > bestQuality) {
                    bestQuality = quality;
                    bestIndex = i;
                }
            }
            if (bestQuality > 0) {
                used[bestIndex] = true;
                ++matched;
                qualitySum += bestQuality;
            }
        }
        if (matched == 0) {
            return {};
        }
        const auto usedCount = static_cast<double>(std::count(used.begin(), used.end(), true));
        const double coverage = usedCount / static_cast<double>(queryTokens.size());
        const auto termTokens = static_cast<double>(term.tokens.size());
        if (matched < term.tokens.size()) {
            return {static_cast<double>(matched) / termTokens * kPartialScale * coverage, {}};
        }
        double score = qualitySum / termTokens * 100 * (kCoverageShare * coverage + (1 - kCoverageShare));
        if (coverage == 1 && score >= kCompactScore) {
            score = kBelowExactCap;
        }
        std::vector<std::string> rest;
        for (std::size_t i = 0; i < queryTokens.size(); ++i) {
            if (!used[i]) {
                rest.push_back(queryTokens[i].text);
            }
        }
        return {score, joinWithBlanks(rest)};
    }
    const auto compactTermLength = static_cast<double>(term.compactLength);
    const auto queryLength = static_cast<double>(compactQueryLength);
    if (compactTermLength > 1) {
        const std::size_t at = compactQuery.find(term.compact);
        if (at != std::string_view::npos) {
            std::string rest(compactQuery);
            rest.erase(at, term.compact.size());
            return {compactTermLength / queryLength * kCjkContainedScale + kCjkContainedBase, collapseBlanks(rest)};
        }
    }
    if (queryLength > 1 && term.compact.find(compactQuery) != std::string::npos) {
        return {queryLength * kCjkPartScale / compactTermLength, {}};
    }
    return {};
}

}  // namespace

struct DestinationMatcher::Tables {
    Lexicon lexicon;
    // Terms of each navigable destination, in table order.
    std::vector<std::pair<const AppDestination*, std::vector<Term>>> terms;
    std::unordered_set<std::string> allTerms;
    std::unordered_set<std::string> vocabulary;

    std::string normalizeTerm(std::string_view text) const {
        std::string folded = foldForMatch(text);
        std::string without = lexicon.filler.removeEverywhere(folded);
        return without.empty() ? folded : without;
    }
};

DestinationMatcher::DestinationMatcher(std::span<const AppDestination> destinations,
                                       std::span<const DestinationLocaleTerms> locales, DestinationTitleFunction title)
    : destinations_(destinations), locales_(locales), title_(std::move(title)) {}

DestinationMatcher::~DestinationMatcher() = default;

DestinationMatcher& DestinationMatcher::instance() {
    // Process-wide: one matcher serves the document agent and the command palette.
    static DestinationMatcher matcher(appDestinations(), destinationLocaleTerms(), destinationTitle);
    return matcher;
}

const DestinationMatcher::Tables& DestinationMatcher::tables() const {
    std::call_once(built_, [this] {
        auto tables = std::make_unique<Tables>();
        tables->lexicon.open = PhraseList(unionOf(locales_, &DestinationLocaleTerms::openPhrases));
        tables->lexicon.go = PhraseList(unionOf(locales_, &DestinationLocaleTerms::goPhrases));
        tables->lexicon.filler = PhraseList(unionOf(locales_, &DestinationLocaleTerms::fillerPhrases));
        tables->lexicon.recent = PhraseList(unionOf(locales_, &DestinationLocaleTerms::recentPhrases));

        for (const AppDestination& destination : destinations_) {
            if (!destination.navigable()) {
                continue;
            }
            std::vector<std::pair<std::string, double>> weights;
            std::unordered_map<std::string, std::size_t> index;
            auto add = [&](std::string_view text, double weight) {
                std::string key = tables->normalizeTerm(text);
                if (key.empty()) {
                    return;
                }
                auto [found, inserted] = index.try_emplace(key, weights.size());
                if (inserted) {
                    weights.emplace_back(key, 0.0);
                }
                weights[found->second].second += weight;
            };
            add(destination.title, kTitleWeight);
            for (const std::string& keyword : destination.keywords) {
                add(keyword, kKeywordWeight);
            }
            for (const DestinationLocaleTerms& locale : locales_) {
                if (locale.language != "en") {
                    const std::string localized = title_(destination, locale.language);
                    if (localized != destination.title) {
                        add(localized, kTranslatedTitleWeight);
                    }
                }
                const auto aliases = locale.aliases.find(destination.id);
                if (aliases == locale.aliases.end()) {
                    continue;
                }
                for (std::size_t i = 0; i < aliases->second.size(); ++i) {
                    add(aliases->second[i], i == 0 ? kMainAliasWeight : kAliasWeight);
                }
            }
            std::vector<Term> terms;
            for (auto& [key, weight] : weights) {
                Term term;
                term.compact = withoutBlanks(key);
                term.compactLength = utf16Length(term.compact);
                for (const std::string& token : splitAtBlanks(key)) {
                    term.tokens.push_back(makeToken(trimToken(token)));
                    tables->vocabulary.insert(term.tokens.back().text);
                }
                term.cjk = hasCjk(key);
                term.weight = weight;
                tables->allTerms.insert(key);
                term.key = std::move(key);
                terms.push_back(std::move(term));
            }
            tables->terms.emplace_back(&destination, std::move(terms));
        }
        tables_ = std::move(tables);
    });
    return *tables_;
}

bool DestinationMatcher::isTermKey(std::string_view text) const {
    return tables().allTerms.contains(std::string(text));
}

bool DestinationMatcher::hasUnknownWord(std::string_view text) const {
    const Tables& built = tables();
    for (const std::string& word : splitAtBlanks(text)) {
        if (!built.vocabulary.contains(trimToken(word))) {
            return true;
        }
    }
    return false;
}

NavigationReading DestinationMatcher::read(std::string_view request) const {
    const Tables& built = tables();
    NavigationReading reading;
    std::string text = foldForMatch(request);
    while (!text.empty() && !built.allTerms.contains(text)) {
        std::string rest;
        std::string phrase;
        if (built.lexicon.open.stripStartOrEnd(text, rest, &phrase)) {
            reading.verb = true;
            reading.goVerb = reading.goVerb || built.lexicon.go.contains(phrase);
        } else if (!built.lexicon.filler.stripStartOrEnd(text, rest)) {
            break;
        }
        text = std::move(rest);
    }
    reading.query = built.lexicon.filler.removeEverywhere(text);
    reading.recent = built.lexicon.recent.occursIn(reading.query);
    reading.withoutRecent = reading.recent ? built.lexicon.recent.removeEverywhere(reading.query) : reading.query;
    return reading;
}

std::vector<DestinationMatch> DestinationMatcher::rank(std::string_view query, const DestinationFilter& filter) const {
    std::vector<DestinationMatch> matches;
    if (query.empty()) {
        return matches;
    }
    const Tables& built = tables();
    std::vector<Token> queryTokens;
    for (const std::string& token : splitAtBlanks(query)) {
        queryTokens.push_back(makeToken(trimToken(token)));
    }
    const std::string compactQuery = withoutBlanks(query);
    const std::size_t compactQueryLength = utf16Length(compactQuery);
    const bool queryCjk = hasCjk(query);
    for (const auto& [destination, terms] : built.terms) {
        if (filter && !filter(*destination)) {
            continue;
        }
        const Term* bestTerm = nullptr;
        Fit bestFit;
        for (const Term& term : terms) {
            Fit fit = fitTerm(term, query, queryTokens, compactQuery, compactQueryLength, queryCjk);
            if (bestTerm == nullptr || fit.score > bestFit.score ||
                (fit.score == bestFit.score && term.weight > bestTerm->weight)) {
                bestTerm = &term;
                bestFit = std::move(fit);
            }
        }
        if (bestTerm != nullptr && bestFit.score > 0) {
            matches.push_back(DestinationMatch{destination, bestFit.score, std::move(bestFit.rest),
                                               bestTerm->weight >= 1.0, bestTerm->weight});
        }
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const DestinationMatch& a, const DestinationMatch& b) { return a.score > b.score; });
    return matches;
}

std::optional<ParsedNavigation> DestinationMatcher::parse(std::string_view request,
                                                          const DestinationFilter& filter) const {
    const NavigationReading reading = read(request);
    if (reading.query.empty()) {
        return std::nullopt;
    }
    NavigationDecisionInputs inputs;
    inputs.ranked = rank(reading.query, filter);
    inputs.rankRejected = [&] {
        return rank(reading.query, [&](const AppDestination& destination) { return filter && !filter(destination); });
    };
    inputs.rankWithFilter = [&](std::string_view text) { return rank(text, filter); };
    inputs.hasUnknownWord = [this](std::string_view text) { return hasUnknownWord(text); };
    return decideNavigation(reading, inputs);
}

}  // namespace quorvel::navigation
