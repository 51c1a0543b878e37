#pragma once

#include <compare>
#include <optional>
#include <string_view>
#include <vector>

#include "cloud/cloud_query.h"
#include "cloud_local/store/document_store.h"

namespace quorvel::cloud_local {

// A query made ready to evaluate as the hosted service does: document id values turned into
// references, the full order (explicit orderBy, then inequality fields not ordered yet in field
// order, then the document path, both in the last explicit direction) and the cursor positions
// for that order. The in-memory reference for what the store's index scans must return.
class PreparedQuery {
public:
    struct Bound {
        cloud::CloudArray position;  // values for the first orders, in turn
        bool inclusive = true;
    };

    // Throws DatabaseFailure "invalid-argument" for what the hosted service refuses when the
    // query runs: validateForRun(), a bad document id value, a snapshot cursor lacking an order
    // field.
    explicit PreparedQuery(const cloud::CloudQuery& query);

    const cloud::CloudQuery& query() const { return query_; }
    const std::vector<cloud::QueryFilter>& filters() const { return filters_; }
    // Ends with the document path (FieldPath::documentId()).
    const std::vector<cloud::QueryOrder>& orders() const { return orders_; }
    const std::optional<Bound>& start() const { return start_; }
    const std::optional<Bound>& end() const { return end_; }

    // Whether the path lies in the queried collection (or a collection with the group's id).
    bool inScope(std::string_view path) const;
    bool matchesFilters(const StoredDocument& document) const;
    // Whether the document has every orderBy field (documents without one are left out).
    bool hasOrderFields(const StoredDocument& document) const;
    // Not before the start cursor, not after the end cursor.
    bool afterStart(const StoredDocument& document) const;
    bool beforeEnd(const StoredDocument& document) const;
    // Everything but limits: scope, filters, order fields and cursors.
    bool matches(const StoredDocument& document) const;

    // The query order of two documents that both have every order field.
    std::weak_ordering compare(const StoredDocument& a, const StoredDocument& b) const;

    // Sorts documents that match() (in any order) and applies limit or limitToLast.
    std::vector<StoredDocument> finish(std::vector<StoredDocument> documents) const;

private:
    cloud::CloudValue documentIdValue(const cloud::CloudValue& value, const char* where) const;
    std::optional<Bound> prepareBound(const std::optional<cloud::QueryCursor>& cursor, const char* method) const;
    int compareToBound(const Bound& bound, const StoredDocument& document) const;

    cloud::CloudQuery query_;
    std::vector<cloud::QueryFilter> filters_;
    std::vector<cloud::QueryOrder> orders_;
    std::optional<Bound> start_;
    std::optional<Bound> end_;
};

// Document paths in the order of references: segment by segment.
std::weak_ordering comparePaths(std::string_view a, std::string_view b);

}  // namespace quorvel::cloud_local
