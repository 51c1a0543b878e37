#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cloud/cloud_value.h"
#include "features/documents/domain/document_date_time.h"

namespace quorvel::documents {

// Stored texts "editor" and "viewer".
enum class CollaboratorRole { editor, viewer };
// Stored texts "share" and "workspace".
enum class CollaboratorSource { share, workspace };

std::string_view collaboratorRoleName(CollaboratorRole role);
std::string_view collaboratorSourceName(CollaboratorSource source);

// What entitles a user to a collaborator row: a share addressed to them, or a workspace they are a
// member of that holds the document.
struct CollaboratorGrantSource {
    CollaboratorSource kind = CollaboratorSource::share;
    std::optional<std::string> shareId;
    std::optional<std::string> workspaceId;

    static CollaboratorGrantSource share(std::string shareId) {
        return {CollaboratorSource::share, std::move(shareId), std::nullopt};
    }
    static CollaboratorGrantSource workspace(std::string workspaceId) {
        return {CollaboratorSource::workspace, std::nullopt, std::move(workspaceId)};
    }

    friend bool operator==(const CollaboratorGrantSource&, const CollaboratorGrantSource&) = default;
};

// One row of "document_collaborators" as the app sees it.
struct CollaboratorEntry {
    std::string documentId;
    std::string ownerUid;
    CollaboratorRole role = CollaboratorRole::viewer;
    CollaboratorGrantSource source;
    std::optional<std::string> title;
    std::optional<DocumentDateTime> verifiedAt;

    // Reads a stored row; none when "documentId", "uid" or "ownerUid" is not text, "role" or
    // "source" is not a known text, the grant's "shareId" / "workspaceId" is not text, or
    // "title" / "displayName" is present but not text.
    static std::optional<CollaboratorEntry> fromMap(const cloud::CloudMap& data);

    friend bool operator==(const CollaboratorEntry&, const CollaboratorEntry&) = default;
};

}  // namespace quorvel::documents

template <>
struct std::hash<quorvel::documents::CollaboratorGrantSource> {
    std::size_t operator()(const quorvel::documents::CollaboratorGrantSource& source) const noexcept;
};
