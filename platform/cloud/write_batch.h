#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "cloud/cloud_value.h"
#include "cloud/document_reference.h"
#include "cloud/field_path.h"

namespace quorvel::cloud {

// How set() treats fields the document already has: replaced all (default), kept unless the
// data names them (merge), or only the listed fields written (mergeFields).
struct SetOptions {
    bool merge = false;
    std::optional<std::vector<FieldPath>> mergeFields;

    static SetOptions mergeAll() { return SetOptions{true, std::nullopt}; }
    static SetOptions mergeOnly(std::vector<FieldPath> fields) { return SetOptions{false, std::move(fields)}; }

    friend bool operator==(const SetOptions&, const SetOptions&) = default;
};

// The fields update() writes, each by path; other fields stay.
using FieldUpdates = std::vector<std::pair<FieldPath, CloudValue>>;

enum class WriteKind { set, update, remove };

struct WriteOperation {
    WriteKind kind = WriteKind::set;
    DocumentReference reference;
    CloudMap data;          // set
    SetOptions options;     // set
    FieldUpdates updates;   // update

    friend bool operator==(const WriteOperation&, const WriteOperation&) = default;
};

// Throws DatabaseFailure "invalid-argument" for data the hosted client refuses: nesting beyond
// CloudValue::kMaxNestingDepth, an empty field name, sentinels inside arrays, deleteField in a
// set without merge or at a nested level of update values, an update without fields, a merge
// field missing from the data.
void validateWrite(const WriteOperation& write);

// Writes applied together or not at all, committed through DocumentDatabase::commit().
class WriteBatch {
public:
    // The most writes one batch (or transaction) holds.
    static constexpr std::size_t kMaxWrites = 500;
    // The hosted service's answer to a larger batch.
    static constexpr const char* kTooManyWritesMessage = "maximum 500 writes allowed per request";

    // Each validates the write (validateWrite) and throws DatabaseFailure "invalid-argument"
    // when the batch already holds kMaxWrites.
    WriteBatch& set(const DocumentReference& reference, CloudMap data, SetOptions options = {});
    WriteBatch& update(const DocumentReference& reference, FieldUpdates updates);
    WriteBatch& remove(const DocumentReference& reference);

    const std::vector<WriteOperation>& writes() const { return writes_; }
    std::size_t size() const { return writes_.size(); }
    bool empty() const { return writes_.empty(); }

private:
    WriteBatch& append(WriteOperation write);

    std::vector<WriteOperation> writes_;
};

}  // namespace quorvel::cloud
