// applyWrite(): what a write leaves behind, as the hosted service applies it: first the fields
// the write's mask covers are set or deleted, then the transforms (server time stamp, array
// union and remove, increment) run on the result, in the order the data lists them.
#include <algorithm>
#include <limits>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud_local/store/document_store.h"

namespace quorvel::cloud_local {

namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudSentinel;
using cloud::CloudValue;
using cloud::FieldPath;
using cloud::SentinelKind;

struct Transform {
    FieldPath path;
    CloudSentinel sentinel;
};

// A write split the way the service receives it: the data without sentinels, the masked paths
// (set or deleted) and the transforms.
struct ParsedWrite {
    CloudMap data;
    std::vector<FieldPath> mask;
    std::vector<Transform> transforms;
};

bool isDelete(const CloudValue& value) {
    const auto* sentinel = value.tryAs<CloudSentinel>();
    return sentinel != nullptr && sentinel->kind == SentinelKind::deleteField;
}

// Strips sentinels out of `map` (at `prefix`) into transforms; with `leaves`, also collects the
// paths a merge writes: each non-map value, each empty map and each deleteField.
CloudMap strip(const CloudMap& map, const std::vector<std::string>& prefix, std::vector<Transform>& transforms,
               std::vector<FieldPath>* leaves) {
    CloudMap out;
    for (const auto& [name, value] : map) {
        std::vector<std::string> path = prefix;
        path.push_back(name);
        if (const auto* sentinel = value.tryAs<CloudSentinel>()) {
            if (sentinel->kind == SentinelKind::deleteField) {
                if (leaves != nullptr) {
                    leaves->emplace_back(std::move(path));
                }
            } else {
                transforms.push_back(Transform{FieldPath(std::move(path)), *sentinel});
            }
            continue;
        }
        if (const auto* nested = value.tryAs<CloudMap>(); nested != nullptr && !nested->empty()) {
            out.emplace(name, strip(*nested, path, transforms, leaves));
            continue;
        }
        if (leaves != nullptr) {
            leaves->emplace_back(path);
        }
        out.emplace(name, value);
    }
    return out;
}

CloudValue stripValue(const CloudValue& value, const FieldPath& path, std::vector<Transform>& transforms) {
    if (const auto* map = value.tryAs<CloudMap>()) {
        return strip(*map, path.segments(), transforms, nullptr);
    }
    return value;
}


// CloudValue hands out its storage read-only; the values edited here are this write's own
// non-const result, so writing through the pointer is sound.
CloudMap* mutableMap(CloudValue& value) {
    return const_cast<CloudMap*>(value.tryAs<CloudMap>());
}

// Sets the value at `path`, making maps of missing or non-map levels on the way.
void setAt(CloudMap& data, const FieldPath& path, CloudValue value) {
    CloudMap* level = &data;
    const auto& segments = path.segments();
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        CloudValue& next = (*level)[segments[i]];
        if (next.tryAs<CloudMap>() == nullptr) {
            next = CloudMap{};
        }
        level = mutableMap(next);
    }
    (*level)[segments.back()] = std::move(value);
}

void deleteAt(CloudMap& data, const FieldPath& path) {
    CloudMap* level = &data;
    const auto& segments = path.segments();
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        const auto entry = level->find(segments[i]);
        if (entry == level->end() || entry->second.tryAs<CloudMap>() == nullptr) {
            return;
        }
        level = mutableMap(entry->second);
    }
    level->erase(segments.back());
}

// Equality of array transforms: equivalent numbers of either type are equal (3 and 3.0), NaN
// equals NaN, null equals null; the same as compareCloudValues() finding them equivalent.
bool sameElement(const CloudValue& a, const CloudValue& b) {
    return a.type() == b.type() && compareCloudValues(a, b) == 0;
}

CloudValue saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

CloudValue transformed(const CloudValue* current, const CloudSentinel& sentinel, cloud::CloudTimestamp serverTime) {
    switch (sentinel.kind) {
    case SentinelKind::serverTimestamp:
        return serverTime;
    case SentinelKind::arrayUnion: {
        const auto* existing = current != nullptr ? current->tryAs<CloudArray>() : nullptr;
        CloudArray result = existing != nullptr ? *existing : CloudArray{};
        for (const auto& element : sentinel.operands) {
            if (std::none_of(result.begin(), result.end(),
                             [&element](const CloudValue& present) { return sameElement(present, element); })) {
                result.push_back(element);
            }
        }
        return result;
    }
    case SentinelKind::arrayRemove: {
        const auto* existing = current != nullptr ? current->tryAs<CloudArray>() : nullptr;
        CloudArray result = existing != nullptr ? *existing : CloudArray{};
        std::erase_if(result, [&sentinel](const CloudValue& present) {
            return std::any_of(sentinel.operands.begin(), sentinel.operands.end(),
                               [&present](const CloudValue& removed) { return sameElement(present, removed); });
        });
        return result;
    }
    case SentinelKind::increment: {
        const CloudValue& operand = sentinel.operands.at(0);
        if (current == nullptr || current->type() != CloudValue::Type::number) {
            return operand;
        }
        if (current->isInteger() && operand.isInteger()) {
            return saturatingAdd(current->as<std::int64_t>(), operand.as<std::int64_t>());
        }
        return current->asNumber() + operand.asNumber();
    }
    case SentinelKind::deleteField:
        break;
    }
    return nullptr;
}

ParsedWrite parse(const cloud::WriteOperation& write) {
    ParsedWrite parsed;
    if (write.kind == cloud::WriteKind::update) {
        for (const auto& [path, value] : write.updates) {
            if (isDelete(value)) {
                parsed.mask.push_back(path);
            } else if (const auto* sentinel = value.tryAs<CloudSentinel>()) {
                parsed.transforms.push_back(Transform{path, *sentinel});
            } else {
                parsed.mask.push_back(path);
                setAt(parsed.data, path, stripValue(value, path, parsed.transforms));
            }
        }
        return parsed;
    }
    const auto& options = write.options;
    if (options.mergeFields) {
        std::vector<Transform> transforms;
        parsed.data = strip(write.data, {}, transforms, nullptr);
        parsed.mask = *options.mergeFields;
        for (auto& transform : transforms) {
            const bool covered = std::any_of(parsed.mask.begin(), parsed.mask.end(), [&transform](const FieldPath& field) {
                return transform.path.startsWith(field);
            });
            if (covered) {
                parsed.transforms.push_back(std::move(transform));
            }
        }
        return parsed;
    }
    parsed.data = strip(write.data, {}, parsed.transforms, options.merge ? &parsed.mask : nullptr);
    return parsed;
}

}  // namespace

std::optional<CloudMap> applyWrite(const std::optional<CloudMap>& existing, const cloud::WriteOperation& write,
                                   cloud::CloudTimestamp serverTime) {
    if (write.kind == cloud::WriteKind::remove) {
        return std::nullopt;
    }
    if (write.kind == cloud::WriteKind::update && !existing) {
        throw cloud::DatabaseFailure(std::string(cloud::codes::kNotFound),
                                     "No document to update: " + write.reference.path());
    }
    ParsedWrite parsed = parse(write);
    CloudMap result;
    const bool replaces = write.kind == cloud::WriteKind::set && !write.options.merge && !write.options.mergeFields;
    if (replaces) {
        result = std::move(parsed.data);
    } else {
        if (existing) {
            result = *existing;
        }
        for (const auto& path : parsed.mask) {
            if (const CloudValue* value = cloud::valueAt(parsed.data, path)) {
                setAt(result, path, *value);
            } else {
                deleteAt(result, path);
            }
        }
    }
    for (const auto& transform : parsed.transforms) {
        CloudValue next = transformed(cloud::valueAt(result, transform.path), transform.sentinel, serverTime);
        setAt(result, transform.path, std::move(next));
    }
    return result;
}

}  // namespace quorvel::cloud_local
