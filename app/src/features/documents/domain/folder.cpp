#include "features/documents/domain/folder.h"

#include "features/documents/domain/document.h"

namespace quorvel::documents {

namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;

[[noreturn]] void fail(std::string_view field, std::string_view problem) {
    throw DocumentFormatError("Folder record: \"" + std::string(field) + "\" " + std::string(problem));
}

const CloudValue* present(const CloudMap& data, std::string_view field) {
    const auto found = data.find(std::string(field));
    return found == data.end() || found->second.isNull() ? nullptr : &found->second;
}

std::string requiredText(const CloudMap& data, std::string_view field) {
    const CloudValue* value = present(data, field);
    if (value == nullptr) {
        fail(field, "is missing");
    }
    const auto* text = value->tryAs<std::string>();
    if (text == nullptr) {
        fail(field, "is not text");
    }
    return *text;
}

std::optional<std::string> optionalText(const CloudMap& data, std::string_view field) {
    const CloudValue* value = present(data, field);
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto* text = value->tryAs<std::string>();
    if (text == nullptr) {
        fail(field, "is not text");
    }
    return *text;
}

std::optional<DocumentDateTime> optionalTime(const CloudMap& data, std::string_view field) {
    const CloudValue* value = present(data, field);
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto* timestamp = value->tryAs<CloudTimestamp>();
    if (timestamp == nullptr) {
        fail(field, "is not a timestamp");
    }
    return timestamp->toTimePoint();
}

CloudValue textOrNull(const std::optional<std::string>& value) {
    return value ? CloudValue(*value) : CloudValue(nullptr);
}

std::string show(const std::optional<std::string>& value) { return value ? *value : "null"; }

void mix(std::size_t& seed, std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

nlohmann::ordered_json Folder::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["user_id"] = userId;
    json["name"] = name;
    json["created_at"] = formatDocumentDateTime(createdAt);
    if (description) {
        json["description"] = *description;
    }
    if (parentId) {
        json["parent_id"] = *parentId;
    }
    if (updatedAt) {
        json["updated_at"] = formatDocumentDateTime(*updatedAt);
    }
    json["document_ids"] = documentIds;
    if (color) {
        json["color"] = *color;
    }
    if (icon) {
        json["icon"] = *icon;
    }
    return json;
}

CloudMap Folder::toFirestore() const {
    CloudArray ids(documentIds.begin(), documentIds.end());
    return CloudMap{
        {"userId", userId},
        {"name", name},
        {"description", textOrNull(description)},
        {"parentId", textOrNull(parentId)},
        {"createdAt", CloudTimestamp::fromTimePoint(createdAt)},
        {"updatedAt", updatedAt ? CloudValue(CloudTimestamp::fromTimePoint(*updatedAt)) : CloudValue(nullptr)},
        {"documentIds", std::move(ids)},
        {"color", textOrNull(color)},
        {"icon", textOrNull(icon)},
    };
}

Folder Folder::fromFirestore(const cloud::CloudDocumentSnapshot& snapshot) {
    if (!snapshot.exists) {
        throw DocumentFormatError("Folder record: " + snapshot.reference.path() + " has no data");
    }
    const CloudMap& data = snapshot.data;
    Folder folder;
    folder.id = std::string(snapshot.reference.id());
    folder.userId = requiredText(data, "userId");
    folder.name = requiredText(data, "name");
    const auto createdAt = optionalTime(data, "createdAt");
    if (!createdAt) {
        fail("createdAt", "is missing");
    }
    folder.createdAt = *createdAt;
    folder.description = optionalText(data, "description");
    folder.parentId = optionalText(data, "parentId");
    folder.updatedAt = optionalTime(data, "updatedAt");
    if (const CloudValue* ids = present(data, "documentIds")) {
        const auto* array = ids->tryAs<CloudArray>();
        if (array == nullptr) {
            fail("documentIds", "is not a list");
        }
        for (const CloudValue& element : *array) {
            const auto* text = element.tryAs<std::string>();
            if (text == nullptr) {
                fail("documentIds", "holds an element that is not text");
            }
            folder.documentIds.push_back(*text);
        }
    }
    folder.color = optionalText(data, "color");
    folder.icon = optionalText(data, "icon");
    return folder;
}

std::string Folder::toString() const {
    std::string ids = "[";
    for (std::size_t i = 0; i < documentIds.size(); ++i) {
        ids += (i == 0 ? "" : ", ") + documentIds[i];
    }
    ids += "]";
    return "Folder(id: " + id + ", userId: " + userId + ", name: " + name +
           ", createdAt: " + formatDocumentDateTime(createdAt) + ", description: " + show(description) +
           ", parentId: " + show(parentId) +
           ", updatedAt: " + (updatedAt ? formatDocumentDateTime(*updatedAt) : std::string("null")) +
           ", documentIds: " + ids + ", color: " + show(color) + ", icon: " + show(icon) + ")";
}

std::size_t Folder::hash() const {
    std::size_t seed = 0;
    const std::hash<std::string> text;
    const auto addOptional = [&](const std::optional<std::string>& value) {
        mix(seed, value ? text(*value) + 1 : 0);
    };
    mix(seed, text(id));
    mix(seed, text(userId));
    mix(seed, text(name));
    mix(seed, std::hash<std::int64_t>{}(createdAt.time_since_epoch().count()));
    addOptional(description);
    addOptional(parentId);
    mix(seed, updatedAt ? std::hash<std::int64_t>{}(updatedAt->time_since_epoch().count()) + 1 : 0);
    mix(seed, documentIds.size());
    for (const auto& documentId : documentIds) {
        mix(seed, text(documentId));
    }
    addOptional(color);
    addOptional(icon);
    return seed;
}

}  // namespace quorvel::documents
