#include "cloud/write_batch.h"

#include <string>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud {

namespace {

[[noreturn]] void refuse(const std::string& message) {
    throw DatabaseFailure(std::string(codes::kInvalidArgument), message);
}

bool isDelete(const CloudValue& value) {
    const auto* sentinel = value.tryAs<CloudSentinel>();
    return sentinel != nullptr && sentinel->kind == SentinelKind::deleteField;
}

// `inArray`: the value is an element of an array; `allowDelete`: deleteField may stand here.
void checkValue(const CloudValue& value, bool inArray, bool allowDelete, int depth) {
    if (depth > CloudValue::kMaxNestingDepth) {
        refuse("Property array or map nests deeper than " + std::to_string(CloudValue::kMaxNestingDepth) + " levels.");
    }
    if (const auto* sentinel = value.tryAs<CloudSentinel>()) {
        if (inArray) {
            refuse("Sentinel values are not supported inside arrays.");
        }
        if (sentinel->kind == SentinelKind::deleteField && !allowDelete) {
            refuse("FieldValue.delete() can only appear at the top level of your update data, or in set() with "
                   "merge.");
        }
        for (const auto& operand : sentinel->operands) {
            checkValue(operand, true, false, depth + 1);
        }
        return;
    }
    if (const auto* array = value.tryAs<CloudArray>()) {
        for (const auto& element : *array) {
            checkValue(element, true, false, depth + 1);
        }
    } else if (const auto* map = value.tryAs<CloudMap>()) {
        for (const auto& [name, field] : *map) {
            if (name.empty()) {
                refuse("Field names must not be empty.");
            }
            checkValue(field, false, allowDelete && !inArray, depth + 1);
        }
    }
}

bool hasPath(const CloudMap& data, const FieldPath& path) {
    const CloudMap* level = &data;
    for (const auto& segment : path.segments()) {
        if (level == nullptr) {
            return false;
        }
        const auto entry = level->find(segment);
        if (entry == level->end()) {
            return false;
        }
        level = entry->second.tryAs<CloudMap>();
    }
    return true;
}

}  // namespace

void validateWrite(const WriteOperation& write) {
    switch (write.kind) {
    case WriteKind::set: {
        const bool merging = write.options.merge || write.options.mergeFields.has_value();
        checkValue(CloudValue(write.data), false, merging, 0);
        if (write.options.mergeFields) {
            for (const auto& field : *write.options.mergeFields) {
                if (!hasPath(write.data, field)) {
                    refuse("Field '" + field.toString() + "' is specified in your field mask but missing from your "
                           "input data.");
                }
            }
        }
        return;
    }
    case WriteKind::update:
        if (write.updates.empty()) {
            refuse("Function update() requires at least one field.");
        }
        for (const auto& [path, value] : write.updates) {
            // The path itself counts towards the nesting.
            checkValue(value, false, true, static_cast<int>(path.size()) - 1);
            if (const auto* map = value.tryAs<CloudMap>()) {
                for (const auto& [name, nested] : *map) {
                    if (isDelete(nested)) {
                        refuse("FieldValue.delete() can only appear at the top level of your update data.");
                    }
                }
            }
        }
        return;
    case WriteKind::remove:
        return;
    }
}

WriteBatch& WriteBatch::set(const DocumentReference& reference, CloudMap data, SetOptions options) {
    return append(WriteOperation{WriteKind::set, reference, std::move(data), std::move(options), {}});
}

WriteBatch& WriteBatch::update(const DocumentReference& reference, FieldUpdates updates) {
    return append(WriteOperation{WriteKind::update, reference, {}, {}, std::move(updates)});
}

WriteBatch& WriteBatch::remove(const DocumentReference& reference) {
    return append(WriteOperation{WriteKind::remove, reference, {}, {}, {}});
}

WriteBatch& WriteBatch::append(WriteOperation write) {
    if (writes_.size() >= kMaxWrites) {
        refuse(kTooManyWritesMessage);
    }
    validateWrite(write);
    writes_.push_back(std::move(write));
    return *this;
}

}  // namespace quorvel::cloud
