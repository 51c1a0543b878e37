#include "features/documents/domain/organizer_document.h"

#include "features/documents/domain/document_title_rules.h"

namespace quorvel::documents {

bool hasImmutableArchiveFlag(const Document& document) {
    if (!document.metadata) {
        return false;
    }
    const auto found = document.metadata->find("immutableArchive");
    return found != document.metadata->end() && found->second == true;
}

OrganizerDocument OrganizerDocument::fromDocument(const Document& document) {
    OrganizerDocument view;
    view.id = document.id;
    view.title = document.title;
    view.type = document.type;
    if (document.folderId && !document.folderId->empty()) {
        view.folderId = document.folderId;
    }
    view.createdAt = document.createdAt;
    if (!document.isInVault && document.rawText) {
        view.text = *document.rawText;
    }
    view.tags = document.tags;
    view.extension = DocumentTitleRules::extensionOf(document.storagePath);
    if (!view.extension) {
        view.extension = DocumentTitleRules::extensionOf(document.pdfPath);
    }
    view.isInVault = document.isInVault;
    view.isImmutableArchive = hasImmutableArchiveFlag(document);
    view.isLocalOnly = document.status == DocumentStatus::localOnly;
    return view;
}

}  // namespace quorvel::documents
