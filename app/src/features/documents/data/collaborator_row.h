#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_value.h"
#include "features/documents/data/collaborator_entry.h"

namespace quorvel::documents {

// The fields of a collaborator row as the signed-in user writes it.
struct CollaboratorRowClaim {
    std::string documentId;
    std::string uid;
    std::string ownerUid;
    CollaboratorGrantSource source;
    CollaboratorRole role = CollaboratorRole::viewer;
    std::optional<std::string> displayName;
    // The title of the row that existed before, if any.
    std::optional<std::string> title;
};

// "documentId", "uid", "ownerUid", "source", "shareId" or "workspaceId", "role", "displayName"
// (trimmed and cut to 120 characters; null when empty), "title" (only when not empty; cut to 500
// characters) and "verifiedAt" (the server's time).
cloud::CloudMap collaboratorRowData(const CollaboratorRowClaim& claim);

// The first `maxUnits` UTF-16 code units of a UTF-8 text; a character that would be cut in two
// is left out whole.
std::string utf16Prefix(std::string_view text, std::size_t maxUnits);

}  // namespace quorvel::documents
