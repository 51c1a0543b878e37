#include "cloud_local/database/query_changes.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <set>
#include <string>
#include <unordered_set>

namespace quorvel::cloud_local {

namespace {

bool isInequality(cloud::FilterOp op) {
    switch (op) {
    case cloud::FilterOp::notEqual:
    case cloud::FilterOp::lessThan:
    case cloud::FilterOp::lessThanOrEqual:
    case cloud::FilterOp::greaterThan:
    case cloud::FilterOp::greaterThanOrEqual:
    case cloud::FilterOp::notIn:
        return true;
    default:
        return false;
    }
}

std::optional<cloud::CloudValue> orderValue(const cloud::CloudDocumentSnapshot& document,
                                            const cloud::FieldPath& field) {
    if (field.isDocumentId()) {
        return cloud::CloudValue(document.reference);
    }
    if (const cloud::CloudValue* value = document.field(field)) {
        return *value;
    }
    return std::nullopt;
}

int indexOf(const std::vector<const cloud::CloudDocumentSnapshot*>& tracker, const std::string& path) {
    for (std::size_t at = 0; at < tracker.size(); ++at) {
        if (tracker[at]->reference.path() == path) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

}  // namespace

QueryOrdering::QueryOrdering(const cloud::CloudQuery& query) : orders_(query.orders()) {
    std::set<cloud::FieldPath> ordered;
    for (const auto& order : orders_) {
        ordered.insert(order.field);
    }
    const cloud::Direction last = orders_.empty() ? cloud::Direction::ascending : orders_.back().direction;
    std::set<cloud::FieldPath> inequalities;
    for (const auto& filter : query.filters()) {
        if (isInequality(filter.op) && !filter.field.isDocumentId() && !ordered.contains(filter.field)) {
            inequalities.insert(filter.field);
        }
    }
    for (const auto& field : inequalities) {
        orders_.push_back(cloud::QueryOrder{field, last});
    }
    const bool namesOrdered = std::any_of(orders_.begin(), orders_.end(),
                                          [](const cloud::QueryOrder& order) { return order.field.isDocumentId(); });
    if (!namesOrdered) {
        orders_.push_back(cloud::QueryOrder{cloud::FieldPath::documentId(), last});
    }
}

bool QueryOrdering::before(const cloud::CloudDocumentSnapshot& a, const cloud::CloudDocumentSnapshot& b) const {
    for (const auto& order : orders_) {
        const auto left = orderValue(a, order.field);
        const auto right = orderValue(b, order.field);
        std::weak_ordering result = std::weak_ordering::equivalent;
        if (!left || !right) {
            result = left.has_value() <=> right.has_value();
        } else {
            result = cloud::compareCloudValues(*left, *right);
        }
        if (result != std::weak_ordering::equivalent) {
            const bool less = result == std::weak_ordering::less;
            return order.direction == cloud::Direction::ascending ? less : !less;
        }
    }
    return false;
}

std::vector<cloud::DocumentChange> initialChanges(const std::vector<cloud::CloudDocumentSnapshot>& documents) {
    std::vector<cloud::DocumentChange> changes;
    changes.reserve(documents.size());
    for (std::size_t at = 0; at < documents.size(); ++at) {
        changes.push_back(
            cloud::DocumentChange{cloud::DocumentChangeType::added, documents[at], -1, static_cast<int>(at)});
    }
    return changes;
}

std::vector<cloud::DocumentChange> queryChanges(const cloud::CloudQuery& query,
                                                const std::vector<cloud::CloudDocumentSnapshot>& previous,
                                                const std::vector<cloud::CloudDocumentSnapshot>& current,
                                                const cloud::SnapshotMetadata& metadata) {
    std::unordered_set<std::string> currentPaths;
    for (const auto& document : current) {
        currentPaths.insert(document.reference.path());
    }
    std::unordered_set<std::string> previousPaths;
    for (const auto& document : previous) {
        previousPaths.insert(document.reference.path());
    }

    const QueryOrdering ordering(query);
    const auto insertSorted = [&ordering](std::vector<const cloud::CloudDocumentSnapshot*>& tracker,
                                          const cloud::CloudDocumentSnapshot& document) {
        const auto at = std::lower_bound(
            tracker.begin(), tracker.end(), &document,
            [&ordering](const cloud::CloudDocumentSnapshot* left, const cloud::CloudDocumentSnapshot* right) {
                return ordering.before(*left, *right);
            });
        const auto index = at - tracker.begin();
        tracker.insert(at, &document);
        return static_cast<int>(index);
    };
    const auto withMetadata = [&metadata](cloud::CloudDocumentSnapshot document) {
        document.metadata = metadata;
        return document;
    };

    std::vector<cloud::DocumentChange> changes;
    std::vector<const cloud::CloudDocumentSnapshot*> tracker;
    tracker.reserve(previous.size() + current.size());
    for (const auto& document : previous) {
        tracker.push_back(&document);
    }

    for (const auto& document : previous) {
        if (!currentPaths.contains(document.reference.path())) {
            const int oldIndex = indexOf(tracker, document.reference.path());
            tracker.erase(tracker.begin() + oldIndex);
            changes.push_back(
                cloud::DocumentChange{cloud::DocumentChangeType::removed, withMetadata(document), oldIndex, -1});
        }
    }
    for (const auto& document : current) {
        if (!previousPaths.contains(document.reference.path())) {
            const int newIndex = insertSorted(tracker, document);
            changes.push_back(
                cloud::DocumentChange{cloud::DocumentChangeType::added, withMetadata(document), -1, newIndex});
        }
    }
    for (const auto& document : current) {
        if (!previousPaths.contains(document.reference.path())) {
            continue;
        }
        const int oldIndex = indexOf(tracker, document.reference.path());
        if (tracker[static_cast<std::size_t>(oldIndex)]->data == document.data) {
            continue;
        }
        tracker.erase(tracker.begin() + oldIndex);
        const int newIndex = insertSorted(tracker, document);
        changes.push_back(
            cloud::DocumentChange{cloud::DocumentChangeType::modified, withMetadata(document), oldIndex, newIndex});
    }
    return changes;
}

}  // namespace quorvel::cloud_local
