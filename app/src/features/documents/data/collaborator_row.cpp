#include "features/documents/data/collaborator_row.h"

#include "features/documents/data/document_collaborator_access.h"
#include "shared/utils/text_trim.h"

namespace quorvel::documents {

std::string utf16Prefix(std::string_view text, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        const std::size_t width = length == 4 ? 2 : 1;
        if (units + width > maxUnits) {
            break;
        }
        units += width;
        i = std::min(text.size(), i + length);
    }
    return std::string(text.substr(0, i));
}

cloud::CloudMap collaboratorRowData(const CollaboratorRowClaim& claim) {
    cloud::CloudMap row{
        {"documentId", claim.documentId},
        {"uid", claim.uid},
        {"ownerUid", claim.ownerUid},
        {"source", collaboratorSourceName(claim.source.kind)},
        {"role", collaboratorRoleName(claim.role)},
        {"verifiedAt", cloud::FieldValue::serverTimestamp()},
    };
    if (claim.source.kind == CollaboratorSource::share) {
        row["shareId"] = claim.source.shareId.value_or("");
    } else {
        row["workspaceId"] = claim.source.workspaceId.value_or("");
    }
    const std::string_view name = claim.displayName ? trimWhiteSpace(*claim.displayName) : std::string_view();
    row["displayName"] = name.empty() ? cloud::CloudValue()
                                      : cloud::CloudValue(utf16Prefix(name, DocumentCollaboratorAccess::kMaxDisplayNameChars));
    if (claim.title && !claim.title->empty()) {
        row["title"] = utf16Prefix(*claim.title, DocumentCollaboratorAccess::kMaxTitleChars);
    }
    return row;
}

}  // namespace quorvel::documents
