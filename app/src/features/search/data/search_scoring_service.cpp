#include "features/search/data/search_scoring_service.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_set>

#include "features/search/data/keyword_amount.h"
#include "features/search/data/query_text.h"
#include "features/search/data/relational_document_matcher.h"

namespace quorvel::search {
namespace {

bool contains(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

std::string lowerOrEmpty(const std::optional<std::string>& text) {
    return text ? query_text::lower(std::string_view(*text)) : std::string();
}

bool isBlank(const std::string& text) { return query_text::trim(query_text::utf16(text)).empty(); }

}  // namespace

std::vector<ScoredDocument> SearchScoringService::rankDocuments(const std::vector<documents::Document>& documents,
                                                                const ParsedQuery& query) const {
    std::vector<ScoredDocument> results;
    if (query.rawQuery().empty() && !query.hasStructuredFilters()) {
        return results;
    }
    for (const documents::Document& document : documents) {
        const double score = scoreDocument(document, query);
        if (score > 0.0) {
            results.push_back(
                ScoredDocument{document, score, SearchCitations::build(document.rawText, query.keywords())});
        }
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const ScoredDocument& a, const ScoredDocument& b) { return a.score > b.score; });
    return results;
}

double SearchScoringService::scoreDocument(const documents::Document& document, const ParsedQuery& query) const {
    double score = 0.0;
    int criteria = 0;

    if (query.docType()) {
        if (document.type != *query.docType()) {
            return 0.0;
        }
        score = kTypeWeight;
        criteria = 1;
    }
    if (query.dateRange()) {
        if (!inDateRange(document, query)) {
            return 0.0;
        }
        score += kDateWeight;
        ++criteria;
    }
    const bool hasPerson = query.personName().has_value();
    const bool personMatches = hasPerson && RelationalDocumentMatcher::matchesPerson(document, *query.personName());
    if (hasPerson && !isBlank(*query.personName())) {
        if (!personMatches) {
            return 0.0;
        }
        score += kPersonWeight;
        ++criteria;
    }
    if (query.actionIntent()) {
        if (RelationalDocumentMatcher::matchesAction(document, *query.actionIntent())) {
            score += kActionWeight;
            if (personMatches) {
                score += kActionPersonBonus;
            }
        }
        ++criteria;
    }
    if (query.amountRange()) {
        const AmountRange& range = *query.amountRange();
        if (const std::optional<double> amount = KeywordAmount::ofDocument(document)) {
            if ((range.min && *amount < *range.min) || (range.max && *amount > *range.max)) {
                return 0.0;
            }
            score += kAmountWeight;
        }
        ++criteria;
    }
    if (!query.tags().empty()) {
        std::unordered_set<std::string> documentTags;
        for (const std::string& tag : document.tags) {
            documentTags.insert(query_text::lower(std::string_view(tag)));
        }
        const auto matched = std::count_if(query.tags().begin(), query.tags().end(),
                                           [&](const std::string& tag) { return documentTags.contains(tag); });
        if (matched > 0) {
            score += static_cast<double>(matched) / static_cast<double>(query.tags().size()) * kTagWeight;
        }
        ++criteria;
    }
    if (!query.keywords().empty()) {
        const double keywords = keywordScore(document, query.keywords());
        if (keywords == 0.0 && criteria == 0) {
            return 0.0;
        }
        score += kKeywordWeight * keywords;
    }

    const auto age = clock_.now() - document.createdAt;
    const auto days = std::clamp<long long>(std::chrono::duration_cast<std::chrono::days>(age).count(), 0,
                                            kRecencyDays);
    score += (1.0 - static_cast<double>(days) / kRecencyDays) * kRecencyWeight;
    return std::clamp(score, 0.0, 1.0);
}

double SearchScoringService::keywordScore(const documents::Document& document,
                                          const std::vector<std::string>& keywords) {
    if (keywords.empty()) {
        return 0.0;
    }
    const std::string title = query_text::lower(std::string_view(document.title));
    const std::string text = lowerOrEmpty(document.rawText);
    const std::string category = lowerOrEmpty(document.category);
    std::string tags;
    for (const std::string& tag : document.tags) {
        if (!tags.empty()) {
            tags += ' ';
        }
        tags += tag;
    }
    tags = query_text::lower(std::string_view(tags));

    int total = 0;
    for (const std::string& keyword : keywords) {
        if (contains(title, keyword)) {
            total += 3;
        } else if (contains(tags, keyword) || contains(category, keyword)) {
            total += 2;
        } else if (contains(text, keyword)) {
            total += 1;
        }
    }
    if (total == 0) {
        return 0.0;
    }
    return std::clamp(static_cast<double>(total) / (3.0 * static_cast<double>(keywords.size())), 0.0, 1.0);
}

bool SearchScoringService::inDateRange(const documents::Document& document, const ParsedQuery& query) const {
    const std::optional<QueryActionIntent>& action = query.actionIntent();
    const bool byUpdate = action && (*action == QueryActionIntent::signed_ || *action == QueryActionIntent::sent ||
                                     *action == QueryActionIntent::received);
    const documents::DocumentDateTime tested =
        byUpdate && document.updatedAt ? *document.updatedAt : document.createdAt;
    // The range is local wall-clock time: compare the document's moment as seen in the zone.
    const auto local = std::chrono::floor<std::chrono::seconds>(tested) + zone_.utcOffsetAt(tested);
    const QueryDateTime moment = QueryDateTime::fromSecondsSinceEpoch(local.time_since_epoch().count());
    const QueryDateRange& range = *query.dateRange();
    return moment >= range.start && moment <= range.end;
}

}  // namespace quorvel::search
