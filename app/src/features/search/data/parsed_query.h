#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/documents/domain/document_type.h"
#include "features/search/data/query_action_intent.h"

namespace quorvel::search {

// A wall-clock moment in the device's local time, without a zone: what a date filter of a
// library query compares against.
struct QueryDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The moment `month`/`day` name, with months past December or days past the month's end
    // carried forward (and zero or negative ones carried back), as a calendar does.
    static QueryDateTime normalized(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Seconds since 1970-01-01 00:00:00 of the same calendar; for arithmetic and ordering.
    long long secondsSinceEpoch() const;
    static QueryDateTime fromSecondsSinceEpoch(long long seconds);

    // "2026-11-01T00:00:00.000".
    std::string toIso8601() const;
    // "2026-11-01".
    std::string dateText() const;

    friend auto operator<=>(const QueryDateTime&, const QueryDateTime&) = default;
};

// The period a document's date must fall in; both ends inclusive.
struct QueryDateRange {
    QueryDateTime start{};
    QueryDateTime end{};

    // "2026-11-01 → 2026-11-30", the filter chip.
    std::string label() const;

    friend bool operator==(const QueryDateRange&, const QueryDateRange&) = default;
};

// Bounds for a document's amount. Equality and hashing look at the bounds only.
struct AmountRange {
    std::optional<double> min{};
    std::optional<double> max{};
    // Kept for callers that know it; the query rules never set it.
    std::optional<std::string> currency{};

    // "$100–$250", "> $500", "< $20", or "" without bounds; bounds without decimals.
    std::string label() const;

    friend bool operator==(const AmountRange& a, const AmountRange& b) { return a.min == b.min && a.max == b.max; }
};

// One library query read into keywords and filters. Immutable.
class ParsedQuery {
public:
    struct Fields {
        std::string rawQuery{};
        std::vector<std::string> keywords{};
        std::optional<QueryDateRange> dateRange{};
        std::optional<AmountRange> amountRange{};
        std::optional<documents::DocumentType> docType{};
        std::vector<std::string> tags{};
        std::optional<std::string> personName{};
        std::optional<QueryActionIntent> actionIntent{};
        std::vector<std::string> filterLabels{};
        bool aiEnriched = false;
        double confidence = 1.0;

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    ParsedQuery() = default;
    explicit ParsedQuery(Fields fields) : fields_(std::move(fields)) {}

    const std::string& rawQuery() const { return fields_.rawQuery; }
    const std::vector<std::string>& keywords() const { return fields_.keywords; }
    const std::optional<QueryDateRange>& dateRange() const { return fields_.dateRange; }
    const std::optional<AmountRange>& amountRange() const { return fields_.amountRange; }
    const std::optional<documents::DocumentType>& docType() const { return fields_.docType; }
    const std::vector<std::string>& tags() const { return fields_.tags; }
    const std::optional<std::string>& personName() const { return fields_.personName; }
    const std::optional<QueryActionIntent>& actionIntent() const { return fields_.actionIntent; }
    const std::vector<std::string>& filterLabels() const { return fields_.filterLabels; }
    bool aiEnriched() const { return fields_.aiEnriched; }
    double confidence() const { return fields_.confidence; }
    const Fields& fields() const { return fields_; }

    // A date, amount, type, person or action filter, or at least one tag; keywords do not count.
    bool hasStructuredFilters() const;

    // snake_case keys in field order; absent filters are left out.
    nlohmann::ordered_json toJson() const;
    // "ParsedQuery(rawQuery: …, keywords: […], …)", every field named; for logs.
    std::string toString() const;
    std::size_t hash() const;

    friend bool operator==(const ParsedQuery& a, const ParsedQuery& b) { return a.fields_ == b.fields_; }

private:
    Fields fields_{};
};

}  // namespace quorvel::search

template <>
struct std::hash<quorvel::search::ParsedQuery> {
    std::size_t operator()(const quorvel::search::ParsedQuery& query) const { return query.hash(); }
};
