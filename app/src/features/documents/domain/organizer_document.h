#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/documents/domain/document.h"

namespace quorvel::documents {

// The reduced view of a library document that the library organizer, its query matcher and the
// document agents work on.
struct OrganizerDocument {
    std::string id{};
    std::string title{};
    DocumentType type = DocumentType::other;
    std::optional<std::string> folderId{};  // none: the library root (an empty id counts as none)
    DocumentDateTime createdAt{};
    std::string text{};  // the raw text; empty when there is none or the document lies in the vault
    std::vector<std::string> tags{};
    std::optional<std::string> extension{};  // of the storage path, else of the PDF path
    bool isInVault = false;
    bool isImmutableArchive = false;  // metadata "immutableArchive" is true
    bool isLocalOnly = false;         // status localOnly

    static OrganizerDocument fromDocument(const Document& document);

    friend bool operator==(const OrganizerDocument&, const OrganizerDocument&) = default;
};

// Whether a document's metadata holds "immutableArchive" equal to true.
bool hasImmutableArchiveFlag(const Document& document);

}  // namespace quorvel::documents
