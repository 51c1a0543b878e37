#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cloud/cloud_snapshot.h"
#include "cloud/cloud_value.h"
#include "cloud/document_reference.h"
#include "cloud/field_path.h"

namespace quorvel::cloud {

enum class FilterOp {
    equal,
    notEqual,
    lessThan,
    lessThanOrEqual,
    greaterThan,
    greaterThanOrEqual,
    in,
    notIn,
    arrayContains,
    arrayContainsAny,
};

// "==", "!=", "<", "<=", ">", ">=", "in", "not-in", "array-contains", "array-contains-any".
std::string_view filterOpName(FilterOp op);

struct QueryFilter {
    FieldPath field;
    FilterOp op = FilterOp::equal;
    CloudValue value;

    friend bool operator==(const QueryFilter&, const QueryFilter&) = default;
};

enum class Direction { ascending, descending };

struct QueryOrder {
    FieldPath field;
    Direction direction = Direction::ascending;

    friend bool operator==(const QueryOrder&, const QueryOrder&) = default;
};

// A start or end position: values for the orderBy fields in turn (fewer is allowed), or a
// document whose values for those fields (and id) are used. `inclusive` tells startAt from
// startAfter and endAt from endBefore.
struct QueryCursor {
    std::variant<CloudArray, CloudDocumentSnapshot> position;
    bool inclusive = true;

    friend bool operator==(const QueryCursor&, const QueryCursor&) = default;
};

// A query of the document database as a value; each builder returns a new query. Builders
// check what the hosted client checks when it builds a query and throw DatabaseFailure
// "invalid-argument" with its text; validateForRun() checks what it checks when the query runs.
class CloudQuery {
public:
    // The most values an "in" or "array-contains-any" filter takes.
    static constexpr std::size_t kMaxDisjunctionValues = 30;
    // The most values a "not-in" filter takes.
    static constexpr std::size_t kMaxNotInValues = 10;

    // The documents of one collection.
    static CloudQuery collection(const CollectionReference& collection);
    // The documents of every collection with this id, wherever it lies. `collectionId` is one
    // path segment.
    static CloudQuery collectionGroup(std::string collectionId);

    // Refused: sentinels in the value; null or NaN with an operator other than == and !=;
    // "in"/"not-in"/"array-contains-any" without a non-empty array or with more values than
    // allowed; conflicting operators (a second "array-contains", "array-contains-any" or
    // "not-in"; "not-in" with "!=", "in" or "array-contains-any"); on the document id, values
    // other than references and single ids, and the array operators.
    CloudQuery where(const FieldPath& field, FilterOp op, CloudValue value) const;
    // Parses `field` as FieldPath::parse does.
    CloudQuery where(std::string_view field, FilterOp op, CloudValue value) const;

    // Refused after a cursor was set.
    CloudQuery orderBy(const FieldPath& field, Direction direction = Direction::ascending) const;
    CloudQuery orderBy(std::string_view field, Direction direction = Direction::ascending) const;

    // The first `count` (limit) or the last `count` (limitToLast) results; `count` > 0. Each
    // replaces the other.
    CloudQuery limit(std::int64_t count) const;
    CloudQuery limitToLast(std::int64_t count) const;

    // Values refused when there are more than orderBy clauses or any holds a sentinel; a
    // snapshot refused when its document does not exist.
    CloudQuery startAt(CloudArray values) const;
    CloudQuery startAfter(CloudArray values) const;
    CloudQuery endAt(CloudArray values) const;
    CloudQuery endBefore(CloudArray values) const;
    CloudQuery startAt(CloudDocumentSnapshot document) const;
    CloudQuery startAfter(CloudDocumentSnapshot document) const;
    CloudQuery endAt(CloudDocumentSnapshot document) const;
    CloudQuery endBefore(CloudDocumentSnapshot document) const;

    // Throws DatabaseFailure "invalid-argument" for limitToLast without an orderBy.
    void validateForRun() const;

    // The collection path, or for a collection group the collection id.
    const std::string& collectionPath() const { return collection_; }
    bool isCollectionGroup() const { return collectionGroup_; }
    const std::vector<QueryFilter>& filters() const { return filters_; }
    const std::vector<QueryOrder>& orders() const { return orders_; }
    const std::optional<std::int64_t>& limitCount() const { return limit_; }
    bool limitsToLast() const { return limitToLast_; }
    const std::optional<QueryCursor>& startCursor() const { return start_; }
    const std::optional<QueryCursor>& endCursor() const { return end_; }

    friend bool operator==(const CloudQuery&, const CloudQuery&) = default;

private:
    CloudQuery(std::string collection, bool group) : collection_(std::move(collection)), collectionGroup_(group) {}

    CloudQuery withCursor(const char* method, bool start, QueryCursor cursor) const;
    void checkDocumentIdValue(const CloudValue& value) const;

    std::string collection_;
    bool collectionGroup_ = false;
    std::vector<QueryFilter> filters_;
    std::vector<QueryOrder> orders_;
    std::optional<std::int64_t> limit_;
    bool limitToLast_ = false;
    std::optional<QueryCursor> start_;
    std::optional<QueryCursor> end_;
};

}  // namespace quorvel::cloud
