#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_value.h"
#include "cloud_local/store/document_store.h"

namespace quorvel::cloud_local {

// The automatic single-field entries of a document: one per field at any depth (nested map
// fields by dotted path) holding the value's key, and one per distinct array element for
// array-contains. Each key ends with the document's path key, so entries of one value sort by
// path and stay unique.
struct FieldEntry {
    enum Kind : int { value = 0, arrayElement = 1 };

    std::string field;  // FieldPath::toString() of the field
    Kind kind = value;
    std::string key;
};

std::vector<FieldEntry> fieldEntries(const cloud::CloudMap& data, std::string_view path);

// The key of a document in a composite index: the fields' keys (inverted for descending ones),
// then the path key in the last field's direction; nothing when the document lacks a field.
std::optional<std::string> compositeKey(const IndexDefinition& index, const cloud::CloudMap& data,
                                        std::string_view path);

// The key prefix of values for the leading fields of `index` (in its directions).
std::string compositePrefix(const IndexDefinition& index, const std::vector<const cloud::CloudValue*>& values);

}  // namespace quorvel::cloud_local
