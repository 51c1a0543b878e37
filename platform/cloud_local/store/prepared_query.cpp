#include "cloud_local/store/prepared_query.h"

#include <algorithm>
#include <set>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud_local {

namespace {

using cloud::CloudArray;
using cloud::CloudValue;
using cloud::DocumentReference;
using cloud::FieldPath;
using cloud::FilterOp;
using cloud::QueryFilter;
using cloud::QueryOrder;

[[noreturn]] void refuse(const std::string& message) {
    throw cloud::DatabaseFailure(std::string(cloud::codes::kInvalidArgument), message);
}

bool isInequality(FilterOp op) {
    switch (op) {
    case FilterOp::notEqual:
    case FilterOp::lessThan:
    case FilterOp::lessThanOrEqual:
    case FilterOp::greaterThan:
    case FilterOp::greaterThanOrEqual:
    case FilterOp::notIn:
        return true;
    default:
        return false;
    }
}

bool equivalent(const CloudValue& a, const CloudValue& b) {
    return a.type() == b.type() && compareCloudValues(a, b) == 0;
}

bool containsEquivalent(const CloudArray& values, const CloudValue& value) {
    return std::any_of(values.begin(), values.end(),
                       [&value](const CloudValue& element) { return equivalent(element, value); });
}

std::string_view parentOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// The value of an order or filter field, the document id as a reference.
class FieldReader {
public:
    FieldReader(const StoredDocument& document, const FieldPath& field) {
        if (field.isDocumentId()) {
            holder_ = CloudValue(DocumentReference(document.path));
            value_ = &*holder_;
        } else {
            value_ = cloud::valueAt(document.data, field);
        }
    }
    const CloudValue* get() const { return value_; }

private:
    std::optional<CloudValue> holder_;
    const CloudValue* value_ = nullptr;
};

bool filterMatches(const QueryFilter& filter, const CloudValue* value) {
    if (value == nullptr) {
        return false;
    }
    switch (filter.op) {
    case FilterOp::equal:
        return equivalent(*value, filter.value);
    case FilterOp::notEqual:
        return !value->isNull() && !equivalent(*value, filter.value);
    case FilterOp::lessThan:
        return value->type() == filter.value.type() && compareCloudValues(*value, filter.value) < 0;
    case FilterOp::lessThanOrEqual:
        return value->type() == filter.value.type() && compareCloudValues(*value, filter.value) <= 0;
    case FilterOp::greaterThan:
        return value->type() == filter.value.type() && compareCloudValues(*value, filter.value) > 0;
    case FilterOp::greaterThanOrEqual:
        return value->type() == filter.value.type() && compareCloudValues(*value, filter.value) >= 0;
    case FilterOp::in:
        return containsEquivalent(filter.value.as<CloudArray>(), *value);
    case FilterOp::notIn: {
        const auto& excluded = filter.value.as<CloudArray>();
        // A null among the values matches nothing, as null never compares unequal.
        if (value->isNull() || containsEquivalent(excluded, CloudValue(nullptr))) {
            return false;
        }
        return !containsEquivalent(excluded, *value);
    }
    case FilterOp::arrayContains: {
        const auto* elements = value->tryAs<CloudArray>();
        return elements != nullptr && containsEquivalent(*elements, filter.value);
    }
    case FilterOp::arrayContainsAny: {
        const auto* elements = value->tryAs<CloudArray>();
        if (elements == nullptr) {
            return false;
        }
        const auto& wanted = filter.value.as<CloudArray>();
        return std::any_of(wanted.begin(), wanted.end(),
                           [elements](const CloudValue& one) { return containsEquivalent(*elements, one); });
    }
    }
    return false;
}

}  // namespace


std::weak_ordering comparePaths(std::string_view a, std::string_view b) {
    while (true) {
        const std::size_t slashA = a.find('/');
        const std::size_t slashB = b.find('/');
        const int order = a.substr(0, slashA).compare(b.substr(0, slashB));
        if (order != 0) {
            return order < 0 ? std::weak_ordering::less : std::weak_ordering::greater;
        }
        const bool endA = slashA == std::string_view::npos;
        const bool endB = slashB == std::string_view::npos;
        if (endA || endB) {
            return endA && endB ? std::weak_ordering::equivalent
                                : (endA ? std::weak_ordering::less : std::weak_ordering::greater);
        }
        a.remove_prefix(slashA + 1);
        b.remove_prefix(slashB + 1);
    }
}

PreparedQuery::PreparedQuery(const cloud::CloudQuery& query) : query_(query) {
    query.validateForRun();
    for (const auto& filter : query.filters()) {
        QueryFilter prepared = filter;
        if (filter.field.isDocumentId()) {
            if (filter.op == FilterOp::in || filter.op == FilterOp::notIn) {
                CloudArray references;
                for (const auto& element : filter.value.as<CloudArray>()) {
                    references.push_back(documentIdValue(element, "where"));
                }
                prepared.value = std::move(references);
            } else {
                prepared.value = documentIdValue(filter.value, "where");
            }
        }
        filters_.push_back(std::move(prepared));
    }

    std::set<FieldPath> ordered;
    for (const auto& order : query.orders()) {
        orders_.push_back(order);
        ordered.insert(order.field);
    }
    const auto lastDirection = orders_.empty() ? cloud::Direction::ascending : orders_.back().direction;
    std::set<FieldPath> inequalityFields;
    for (const auto& filter : filters_) {
        if (isInequality(filter.op)) {
            inequalityFields.insert(filter.field);
        }
    }
    for (const auto& field : inequalityFields) {
        if (!ordered.contains(field) && !field.isDocumentId()) {
            orders_.push_back(QueryOrder{field, lastDirection});
            ordered.insert(field);
        }
    }
    if (!ordered.contains(FieldPath::documentId())) {
        orders_.push_back(QueryOrder{FieldPath::documentId(), lastDirection});
    }
    start_ = prepareBound(query.startCursor(), "startAt");
    end_ = prepareBound(query.endCursor(), "endAt");
}

CloudValue PreparedQuery::documentIdValue(const CloudValue& value, const char* where) const {
    if (value.tryAs<DocumentReference>() != nullptr) {
        return value;
    }
    const auto* id = value.tryAs<std::string>();
    if (id == nullptr) {
        refuse(std::string("Invalid query. Expected a string for document ID in ") + where + "(), but got a " +
               (value.isNull() ? "null" : "non-string value") + ".");
    }
    if (query_.isCollectionGroup()) {
        const std::size_t segments = cloud::CollectionReference::segmentCount(*id);
        if (segments == 0 || segments % 2 != 0) {
            refuse("Invalid query. When querying a collection group by documentId(), the value provided must "
                   "result in a valid document path, but '" +
                   *id + "' is not because it has an odd number of segments (" + std::to_string(segments) + ").");
        }
        return DocumentReference(*id);
    }
    if (id->empty() || id->find('/') != std::string::npos) {
        refuse("Invalid query. When querying a collection by documentId(), you must provide a plain document ID, "
               "but '" +
               *id + "' contains a '/' character.");
    }
    return DocumentReference(query_.collectionPath() + "/" + *id);
}

std::optional<PreparedQuery::Bound> PreparedQuery::prepareBound(const std::optional<cloud::QueryCursor>& cursor,
                                                                const char* method) const {
    if (!cursor) {
        return std::nullopt;
    }
    Bound bound;
    bound.inclusive = cursor->inclusive;
    if (const auto* values = std::get_if<CloudArray>(&cursor->position)) {
        for (std::size_t i = 0; i < values->size(); ++i) {
            bound.position.push_back(orders_[i].field.isDocumentId() ? documentIdValue((*values)[i], method)
                                                                     : (*values)[i]);
        }
        return bound;
    }
    const auto& snapshot = std::get<cloud::CloudDocumentSnapshot>(cursor->position);
    for (const auto& order : orders_) {
        if (order.field.isDocumentId()) {
            bound.position.push_back(CloudValue(snapshot.reference));
            continue;
        }
        const CloudValue* value = cloud::valueAt(snapshot.data, order.field);
        if (value == nullptr) {
            refuse("Invalid query. You are trying to start or end a query using a document for which the field '" +
                   order.field.toString() + "' (used as the orderBy) does not exist.");
        }
        bound.position.push_back(*value);
    }
    return bound;
}

bool PreparedQuery::inScope(std::string_view path) const {
    const std::string_view parent = parentOf(path);
    if (!query_.isCollectionGroup()) {
        return parent == query_.collectionPath();
    }
    const std::size_t slash = parent.rfind('/');
    const std::string_view collectionId = slash == std::string_view::npos ? parent : parent.substr(slash + 1);
    return collectionId == query_.collectionPath();
}

bool PreparedQuery::matchesFilters(const StoredDocument& document) const {
    return std::all_of(filters_.begin(), filters_.end(), [&document](const QueryFilter& filter) {
        const FieldReader reader(document, filter.field);
        return filterMatches(filter, reader.get());
    });
}

bool PreparedQuery::hasOrderFields(const StoredDocument& document) const {
    return std::all_of(orders_.begin(), orders_.end(), [&document](const QueryOrder& order) {
        return order.field.isDocumentId() || cloud::valueAt(document.data, order.field) != nullptr;
    });
}

int PreparedQuery::compareToBound(const Bound& bound, const StoredDocument& document) const {
    for (std::size_t i = 0; i < bound.position.size() && i < orders_.size(); ++i) {
        const auto& order = orders_[i];
        std::weak_ordering order3 = std::weak_ordering::equivalent;
        if (order.field.isDocumentId()) {
            const auto* reference = bound.position[i].tryAs<DocumentReference>();
            order3 = reference != nullptr ? comparePaths(reference->path(), document.path)
                                          : compareCloudValues(bound.position[i], CloudValue(DocumentReference(document.path)));
        } else {
            const CloudValue* value = cloud::valueAt(document.data, order.field);
            order3 = value == nullptr ? std::weak_ordering::greater : compareCloudValues(bound.position[i], *value);
        }
        int result = order3 < 0 ? -1 : (order3 > 0 ? 1 : 0);
        if (order.direction == cloud::Direction::descending) {
            result = -result;
        }
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

bool PreparedQuery::afterStart(const StoredDocument& document) const {
    if (!start_) {
        return true;
    }
    const int comparison = compareToBound(*start_, document);
    return start_->inclusive ? comparison <= 0 : comparison < 0;
}

bool PreparedQuery::beforeEnd(const StoredDocument& document) const {
    if (!end_) {
        return true;
    }
    const int comparison = compareToBound(*end_, document);
    return end_->inclusive ? comparison >= 0 : comparison > 0;
}

bool PreparedQuery::matches(const StoredDocument& document) const {
    return inScope(document.path) && matchesFilters(document) && hasOrderFields(document) &&
           afterStart(document) && beforeEnd(document);
}

std::weak_ordering PreparedQuery::compare(const StoredDocument& a, const StoredDocument& b) const {
    for (const auto& order : orders_) {
        std::weak_ordering result = std::weak_ordering::equivalent;
        if (order.field.isDocumentId()) {
            result = comparePaths(a.path, b.path);
        } else {
            const CloudValue* x = cloud::valueAt(a.data, order.field);
            const CloudValue* y = cloud::valueAt(b.data, order.field);
            if (x == nullptr || y == nullptr) {
                result = x == y ? std::weak_ordering::equivalent
                                : (x == nullptr ? std::weak_ordering::less : std::weak_ordering::greater);
            } else {
                result = compareCloudValues(*x, *y);
            }
        }
        if (result != 0) {
            return order.direction == cloud::Direction::descending ? 0 <=> result : result;
        }
    }
    return std::weak_ordering::equivalent;
}

std::vector<StoredDocument> PreparedQuery::finish(std::vector<StoredDocument> documents) const {
    std::sort(documents.begin(), documents.end(),
              [this](const StoredDocument& a, const StoredDocument& b) { return compare(a, b) < 0; });
    if (const auto& limit = query_.limitCount(); limit && static_cast<std::size_t>(*limit) < documents.size()) {
        const auto count = static_cast<std::ptrdiff_t>(*limit);
        if (query_.limitsToLast()) {
            documents.erase(documents.begin(), documents.end() - count);
        } else {
            documents.erase(documents.begin() + count, documents.end());
        }
    }
    return documents;
}

bool queryMatches(const cloud::CloudQuery& query, const StoredDocument& document) {
    return PreparedQuery(query).matches(document);
}

std::vector<StoredDocument> runQueryInMemory(const cloud::CloudQuery& query, std::vector<StoredDocument> documents) {
    const PreparedQuery prepared(query);
    std::erase_if(documents, [&prepared](const StoredDocument& document) { return !prepared.matches(document); });
    return prepared.finish(std::move(documents));
}

}  // namespace quorvel::cloud_local
