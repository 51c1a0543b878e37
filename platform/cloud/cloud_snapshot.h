#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "cloud/cloud_value.h"
#include "cloud/document_reference.h"
#include "cloud/field_path.h"

namespace quorvel::cloud {

// Where a snapshot came from: the local cache (offline or not yet confirmed by the server), and
// whether it holds local writes the server has not acknowledged yet.
struct SnapshotMetadata {
    bool fromCache = false;
    bool hasPendingWrites = false;

    friend bool operator==(const SnapshotMetadata&, const SnapshotMetadata&) = default;
};

// One document as read: its reference, whether it exists, its fields (empty when it does not).
struct CloudDocumentSnapshot {
    DocumentReference reference;
    bool exists = false;
    CloudMap data;
    SnapshotMetadata metadata;

    // The value at `path` through nested maps; null pointer when absent.
    const CloudValue* field(const FieldPath& path) const {
        const CloudMap* level = &data;
        const CloudValue* found = nullptr;
        for (const auto& segment : path.segments()) {
            if (level == nullptr) {
                return nullptr;
            }
            const auto entry = level->find(segment);
            if (entry == level->end()) {
                return nullptr;
            }
            found = &entry->second;
            level = found->tryAs<CloudMap>();
        }
        return found;
    }

    friend bool operator==(const CloudDocumentSnapshot&, const CloudDocumentSnapshot&) = default;
};

enum class DocumentChangeType { added, modified, removed };

// How one document of a query result changed since the listener's previous snapshot. Indexes
// are positions in the previous and the new result; -1 for added (old) and removed (new).
struct DocumentChange {
    DocumentChangeType type = DocumentChangeType::added;
    CloudDocumentSnapshot document;
    int oldIndex = -1;
    int newIndex = -1;

    friend bool operator==(const DocumentChange&, const DocumentChange&) = default;
};

// A query result, in the query's order. `changes` holds every document as added in the first
// snapshot of a listener and of a one-off get.
struct CloudQuerySnapshot {
    std::vector<CloudDocumentSnapshot> documents;
    std::vector<DocumentChange> changes;
    SnapshotMetadata metadata;

    std::size_t size() const { return documents.size(); }
    bool empty() const { return documents.empty(); }

    friend bool operator==(const CloudQuerySnapshot&, const CloudQuerySnapshot&) = default;
};

}  // namespace quorvel::cloud
