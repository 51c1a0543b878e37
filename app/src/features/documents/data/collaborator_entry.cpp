#include "features/documents/data/collaborator_entry.h"

#include <functional>

namespace quorvel::documents {

namespace {

const cloud::CloudValue* fieldOf(const cloud::CloudMap& data, const char* key) {
    const auto found = data.find(key);
    return found == data.end() ? nullptr : &found->second;
}

const std::string* textOf(const cloud::CloudMap& data, const char* key) {
    const cloud::CloudValue* value = fieldOf(data, key);
    return value == nullptr ? nullptr : value->tryAs<std::string>();
}

// Absent, null or text.
bool isOptionalText(const cloud::CloudMap& data, const char* key) {
    const cloud::CloudValue* value = fieldOf(data, key);
    return value == nullptr || value->isNull() || value->tryAs<std::string>() != nullptr;
}

}  // namespace

std::string_view collaboratorRoleName(CollaboratorRole role) {
    return role == CollaboratorRole::editor ? "editor" : "viewer";
}

std::string_view collaboratorSourceName(CollaboratorSource source) {
    return source == CollaboratorSource::share ? "share" : "workspace";
}

std::optional<CollaboratorEntry> CollaboratorEntry::fromMap(const cloud::CloudMap& data) {
    const std::string* documentId = textOf(data, "documentId");
    const std::string* uid = textOf(data, "uid");
    const std::string* ownerUid = textOf(data, "ownerUid");
    const std::string* role = textOf(data, "role");
    const std::string* source = textOf(data, "source");
    if (documentId == nullptr || uid == nullptr || ownerUid == nullptr || role == nullptr || source == nullptr) {
        return std::nullopt;
    }
    if (!isOptionalText(data, "title") || !isOptionalText(data, "displayName")) {
        return std::nullopt;
    }
    CollaboratorEntry entry;
    entry.documentId = *documentId;
    entry.ownerUid = *ownerUid;
    if (*role == "editor") {
        entry.role = CollaboratorRole::editor;
    } else if (*role == "viewer") {
        entry.role = CollaboratorRole::viewer;
    } else {
        return std::nullopt;
    }
    if (*source == "share") {
        const std::string* shareId = textOf(data, "shareId");
        if (shareId == nullptr) {
            return std::nullopt;
        }
        entry.source = CollaboratorGrantSource::share(*shareId);
    } else if (*source == "workspace") {
        const std::string* workspaceId = textOf(data, "workspaceId");
        if (workspaceId == nullptr) {
            return std::nullopt;
        }
        entry.source = CollaboratorGrantSource::workspace(*workspaceId);
    } else {
        return std::nullopt;
    }
    if (const std::string* title = textOf(data, "title")) {
        entry.title = *title;
    }
    if (const cloud::CloudValue* verified = fieldOf(data, "verifiedAt")) {
        if (const auto* stamp = verified->tryAs<cloud::CloudTimestamp>()) {
            entry.verifiedAt = stamp->toTimePoint();
        }
    }
    return entry;
}

}  // namespace quorvel::documents

std::size_t std::hash<quorvel::documents::CollaboratorGrantSource>::operator()(
    const quorvel::documents::CollaboratorGrantSource& source) const noexcept {
    const std::hash<std::string> text;
    std::size_t seed = static_cast<std::size_t>(source.kind);
    for (const auto& part : {source.shareId, source.workspaceId}) {
        const std::size_t value = part ? text(*part) : 0x9e3779b9U;
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}
