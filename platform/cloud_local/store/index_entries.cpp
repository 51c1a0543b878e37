#include "cloud_local/store/index_entries.h"

#include "cloud/field_path.h"
#include "cloud_local/store/index_key.h"
#include "cloud_local/store/prepared_query.h"

namespace quorvel::cloud_local {

namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudValue;

void appendSegment(std::string& field, const std::string& segment) {
    if (!field.empty()) {
        field += '.';
    }
    field += cloud::FieldPath({segment}).toString();
}

void collect(const CloudMap& map, const std::string& prefix, const std::string& pathKey,
             std::vector<FieldEntry>& out) {
    for (const auto& [name, value] : map) {
        std::string field = prefix;
        appendSegment(field, name);
        std::string key;
        IndexKey::append(key, value);
        key += pathKey;
        out.push_back(FieldEntry{field, FieldEntry::value, std::move(key)});
        if (const auto* elements = value.tryAs<CloudArray>()) {
            for (const auto& element : *elements) {
                std::string elementKey;
                IndexKey::append(elementKey, element);
                elementKey += pathKey;
                out.push_back(FieldEntry{field, FieldEntry::arrayElement, std::move(elementKey)});
            }
        } else if (const auto* nested = value.tryAs<CloudMap>()) {
            collect(*nested, field, pathKey, out);
        }
    }
}

}  // namespace

std::vector<FieldEntry> fieldEntries(const CloudMap& data, std::string_view path) {
    std::string pathKey;
    IndexKey::appendPath(pathKey, path);
    std::vector<FieldEntry> entries;
    collect(data, std::string(), pathKey, entries);
    return entries;
}

std::optional<std::string> compositeKey(const IndexDefinition& index, const CloudMap& data, std::string_view path) {
    std::string key;
    for (const auto& field : index.fields) {
        const std::size_t start = key.size();
        if (field.field.isDocumentId()) {
            IndexKey::appendPath(key, path);
        } else {
            const CloudValue* value = cloud::valueAt(data, field.field);
            if (value == nullptr) {
                return std::nullopt;
            }
            IndexKey::append(key, *value);
        }
        if (field.direction == cloud::Direction::descending) {
            IndexKey::invertFrom(key, start);
        }
    }
    const std::size_t start = key.size();
    IndexKey::appendPath(key, path);
    if (!index.fields.empty() && index.fields.back().direction == cloud::Direction::descending) {
        IndexKey::invertFrom(key, start);
    }
    return key;
}

std::string compositePrefix(const IndexDefinition& index, const std::vector<const CloudValue*>& values) {
    std::string key;
    for (std::size_t i = 0; i < values.size() && i < index.fields.size(); ++i) {
        const std::size_t start = key.size();
        IndexKey::append(key, *values[i]);
        if (index.fields[i].direction == cloud::Direction::descending) {
            IndexKey::invertFrom(key, start);
        }
    }
    return key;
}

}  // namespace quorvel::cloud_local
