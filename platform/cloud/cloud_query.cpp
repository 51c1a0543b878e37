#include "cloud/cloud_query.h"

#include <algorithm>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud {

namespace {

[[noreturn]] void refuse(const std::string& message) {
    throw DatabaseFailure(std::string(codes::kInvalidArgument), message);
}

std::string quoted(FilterOp op) {
    return "'" + std::string(filterOpName(op)) + "'";
}

bool isListOp(FilterOp op) {
    return op == FilterOp::in || op == FilterOp::notIn || op == FilterOp::arrayContainsAny;
}

// The operators a filter with `op` cannot share a query with.
std::vector<FilterOp> conflictingOps(FilterOp op) {
    switch (op) {
    case FilterOp::notEqual:
        return {FilterOp::notIn};
    case FilterOp::in:
        return {FilterOp::notIn};
    case FilterOp::arrayContains:
        return {FilterOp::arrayContains};
    case FilterOp::arrayContainsAny:
        return {FilterOp::arrayContainsAny, FilterOp::notIn};
    case FilterOp::notIn:
        return {FilterOp::arrayContainsAny, FilterOp::in, FilterOp::notIn, FilterOp::notEqual};
    default:
        return {};
    }
}

}  // namespace

std::string_view filterOpName(FilterOp op) {
    switch (op) {
    case FilterOp::equal:
        return "==";
    case FilterOp::notEqual:
        return "!=";
    case FilterOp::lessThan:
        return "<";
    case FilterOp::lessThanOrEqual:
        return "<=";
    case FilterOp::greaterThan:
        return ">";
    case FilterOp::greaterThanOrEqual:
        return ">=";
    case FilterOp::in:
        return "in";
    case FilterOp::notIn:
        return "not-in";
    case FilterOp::arrayContains:
        return "array-contains";
    case FilterOp::arrayContainsAny:
        return "array-contains-any";
    }
    return "==";
}

CloudQuery CloudQuery::collection(const CollectionReference& collection) {
    return CloudQuery(collection.path(), false);
}

CloudQuery CloudQuery::collectionGroup(std::string collectionId) {
    if (collectionId.empty() || collectionId.find('/') != std::string::npos) {
        refuse("Invalid collection ID '" + collectionId + "' passed to function collectionGroup(). Collection IDs "
               "must not contain '/'.");
    }
    return CloudQuery(std::move(collectionId), true);
}

CloudQuery CloudQuery::where(std::string_view field, FilterOp op, CloudValue value) const {
    return where(FieldPath::parse(field), op, std::move(value));
}

void CloudQuery::checkDocumentIdValue(const CloudValue& value) const {
    if (value.tryAs<DocumentReference>() != nullptr) {
        return;
    }
    const auto* id = value.tryAs<std::string>();
    if (id == nullptr || id->empty()) {
        refuse("Invalid query. When querying with FieldPath.documentId(), you must provide a valid document ID "
               "or a document reference.");
    }
    if (!collectionGroup_ && id->find('/') != std::string::npos) {
        refuse("Invalid query. When querying a collection by FieldPath.documentId(), you must provide a plain "
               "document ID, but '" +
               *id + "' contains a '/' character.");
    }
}

CloudQuery CloudQuery::where(const FieldPath& field, FilterOp op, CloudValue value) const {
    if (value.containsSentinel()) {
        refuse("Function where() called with invalid data. Sentinel values can only be used in set() and update().");
    }
    if (isListOp(op)) {
        const auto* values = value.tryAs<CloudArray>();
        if (values == nullptr || values->empty()) {
            refuse("Invalid Query. A non-empty array is required for " + quoted(op) + " filters.");
        }
        const std::size_t maximum = op == FilterOp::notIn ? kMaxNotInValues : kMaxDisjunctionValues;
        if (values->size() > maximum) {
            refuse("Invalid Query. " + quoted(op) + " filters support a maximum of " + std::to_string(maximum) +
                   " elements in the value array.");
        }
    } else if ((value.isNull() || value.isNaN()) && op != FilterOp::equal && op != FilterOp::notEqual) {
        refuse("Invalid query. Null and NaN only support '==' and '!=' comparisons.");
    }
    if (field.isDocumentId()) {
        if (op == FilterOp::arrayContains || op == FilterOp::arrayContainsAny) {
            refuse("Invalid Query. You can't perform " + quoted(op) + " queries on FieldPath.documentId().");
        }
        if (op == FilterOp::in || op == FilterOp::notIn) {
            for (const auto& element : value.as<CloudArray>()) {
                checkDocumentIdValue(element);
            }
        } else {
            checkDocumentIdValue(value);
        }
    }
    for (const FilterOp conflict : conflictingOps(op)) {
        const bool present = std::any_of(filters_.begin(), filters_.end(),
                                         [conflict](const QueryFilter& filter) { return filter.op == conflict; });
        if (present) {
            refuse(conflict == op
                       ? "Invalid query. You cannot use more than one " + quoted(op) + " filter."
                       : "Invalid query. You cannot use " + quoted(op) + " filters with " + quoted(conflict) +
                             " filters.");
        }
    }
    CloudQuery next = *this;
    next.filters_.push_back(QueryFilter{field, op, std::move(value)});
    return next;
}

CloudQuery CloudQuery::orderBy(std::string_view field, Direction direction) const {
    return orderBy(FieldPath::parse(field), direction);
}

CloudQuery CloudQuery::orderBy(const FieldPath& field, Direction direction) const {
    if (start_) {
        refuse("Invalid query. You must not call startAt() or startAfter() before calling orderBy().");
    }
    if (end_) {
        refuse("Invalid query. You must not call endAt() or endBefore() before calling orderBy().");
    }
    CloudQuery next = *this;
    next.orders_.push_back(QueryOrder{field, direction});
    return next;
}

CloudQuery CloudQuery::limit(std::int64_t count) const {
    if (count <= 0) {
        refuse("Function limit() requires a positive number, but it was: " + std::to_string(count) + ".");
    }
    CloudQuery next = *this;
    next.limit_ = count;
    next.limitToLast_ = false;
    return next;
}

CloudQuery CloudQuery::limitToLast(std::int64_t count) const {
    if (count <= 0) {
        refuse("Function limitToLast() requires a positive number, but it was: " + std::to_string(count) + ".");
    }
    CloudQuery next = *this;
    next.limit_ = count;
    next.limitToLast_ = true;
    return next;
}

CloudQuery CloudQuery::withCursor(const char* method, bool start, QueryCursor cursor) const {
    if (const auto* values = std::get_if<CloudArray>(&cursor.position)) {
        if (values->size() > orders_.size()) {
            refuse(std::string("Too many arguments provided to ") + method +
                   "(). The number of arguments must be less than or equal to the number of orderBy() clauses");
        }
        for (const auto& value : *values) {
            if (value.containsSentinel()) {
                refuse(std::string("Function ") + method + "() called with invalid data. Sentinel values can only be "
                                                            "used in set() and update().");
            }
        }
    } else if (!std::get<CloudDocumentSnapshot>(cursor.position).exists) {
        refuse(std::string("Can't use a DocumentSnapshot that doesn't exist for ") + method + "().");
    }
    CloudQuery next = *this;
    (start ? next.start_ : next.end_) = std::move(cursor);
    return next;
}

CloudQuery CloudQuery::startAt(CloudArray values) const {
    return withCursor("startAt", true, QueryCursor{std::move(values), true});
}
CloudQuery CloudQuery::startAfter(CloudArray values) const {
    return withCursor("startAfter", true, QueryCursor{std::move(values), false});
}
CloudQuery CloudQuery::endAt(CloudArray values) const {
    return withCursor("endAt", false, QueryCursor{std::move(values), true});
}
CloudQuery CloudQuery::endBefore(CloudArray values) const {
    return withCursor("endBefore", false, QueryCursor{std::move(values), false});
}
CloudQuery CloudQuery::startAt(CloudDocumentSnapshot document) const {
    return withCursor("startAt", true, QueryCursor{std::move(document), true});
}
CloudQuery CloudQuery::startAfter(CloudDocumentSnapshot document) const {
    return withCursor("startAfter", true, QueryCursor{std::move(document), false});
}
CloudQuery CloudQuery::endAt(CloudDocumentSnapshot document) const {
    return withCursor("endAt", false, QueryCursor{std::move(document), true});
}
CloudQuery CloudQuery::endBefore(CloudDocumentSnapshot document) const {
    return withCursor("endBefore", false, QueryCursor{std::move(document), false});
}

void CloudQuery::validateForRun() const {
    if (limitToLast_ && orders_.empty()) {
        refuse("limitToLast() queries require specifying at least one orderBy() clause");
    }
}

}  // namespace quorvel::cloud
