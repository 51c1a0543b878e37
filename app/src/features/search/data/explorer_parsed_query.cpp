#include "features/search/data/explorer_parsed_query.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvel::explorer {

namespace {

std::vector<QueryChip> withoutRepeats(std::vector<QueryChip> chips) {
    std::vector<QueryChip> kept;
    kept.reserve(chips.size());
    for (auto& chip : chips) {
        if (std::find(kept.begin(), kept.end(), chip) == kept.end()) {
            kept.push_back(std::move(chip));
        }
    }
    return kept;
}

template <class Item>
std::string listText(std::span<const Item> items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : ", ") + items[i].toString();
    }
    return text + "]";
}

template <class Item>
std::size_t hashList(std::span<const Item> items) {
    std::size_t seed = items.size();
    for (const auto& item : items) {
        seed = hashCombine(seed, item.hash());
    }
    return seed;
}

}  // namespace

ParsedQuery::ParsedQuery(SearchQuery query, std::vector<QueryChip> chips, std::vector<QueryIssue> issues)
    : query_(std::move(query)), chips_(withoutRepeats(std::move(chips))), issues_(std::move(issues)) {
    chips_.shrink_to_fit();
    issues_.shrink_to_fit();
}

bool ParsedQuery::isRunnable() const {
    return std::none_of(issues_.begin(), issues_.end(), [](const QueryIssue& issue) { return issue.blocking(); });
}

std::string ParsedQuery::canonical() const {
    return composeQuery(chips_);
}

std::size_t ParsedQuery::hash() const {
    return hashCombine(hashCombine(query_.hash(), hashList(chips())), hashList(issues()));
}

std::string ParsedQuery::toString() const {
    std::string text = "ParsedQuery(" + query_.toString() + ", chips: " + listText(chips());
    if (!issues_.empty()) {
        text += ", issues: " + listText(issues());
    }
    return text + ")";
}

bool shouldRunExplorerQuery(const ParsedQuery& parsed) {
    return parsed.isRunnable() && (!parsed.query().isEmpty() || parsed.query().sort != SearchSort::relevance);
}

std::string savedExplorerQueryText(const ParsedQuery& parsed) {
    if (!parsed.isRunnable()) {
        throw std::invalid_argument(kBlockingQueryNotSaved);
    }
    return parsed.canonical();
}

}  // namespace quorvel::explorer
