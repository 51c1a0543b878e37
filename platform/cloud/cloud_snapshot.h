#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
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

// The fields of a document as read: an immutable map that copies share, so that a query
// result, its change list and the client's cache hold one copy of each document. Reads like a
// const CloudMap (and converts to one); a new value replaces it whole.
class DocumentData {
public:
    DocumentData() = default;
    DocumentData(CloudMap map) : map_(std::make_shared<const CloudMap>(std::move(map))) {}
    DocumentData(std::initializer_list<CloudMap::value_type> fields) : DocumentData(CloudMap(fields)) {}

    const CloudMap& get() const { return map_ ? *map_ : noFields(); }
    operator const CloudMap&() const { return get(); }

    CloudMap::const_iterator begin() const { return get().begin(); }
    CloudMap::const_iterator end() const { return get().end(); }
    CloudMap::const_iterator find(const std::string& key) const { return get().find(key); }
    const CloudValue& at(const std::string& key) const { return get().at(key); }
    bool contains(const std::string& key) const { return get().contains(key); }
    std::size_t count(const std::string& key) const { return get().count(key); }
    std::size_t size() const { return get().size(); }
    bool empty() const { return get().empty(); }

    friend bool operator==(const DocumentData& a, const DocumentData& b) {
        return a.map_ == b.map_ || a.get() == b.get();
    }
    friend bool operator==(const DocumentData& a, const CloudMap& b) { return a.get() == b; }

private:
    static const CloudMap& noFields() {
        static const CloudMap none;
        return none;
    }

    std::shared_ptr<const CloudMap> map_;
};

// The value at `path` in `data` through nested maps; null pointer when absent.
inline const CloudValue* valueAt(const CloudMap& data, const FieldPath& path) {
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

// One document as read: its reference, whether it exists, its fields (empty when it does not).
struct CloudDocumentSnapshot {
    DocumentReference reference;
    bool exists = false;
    DocumentData data;
    SnapshotMetadata metadata;

    // The value at `path` through nested maps; null pointer when absent.
    const CloudValue* field(const FieldPath& path) const { return valueAt(data, path); }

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
