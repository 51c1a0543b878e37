#include "features/documents/domain/document_rename_failure.h"

namespace quorvel::documents {

std::string_view documentRenameFailureKindName(DocumentRenameFailureKind kind) {
    switch (kind) {
        case DocumentRenameFailureKind::empty: return "empty";
        case DocumentRenameFailureKind::tooLong: return "tooLong";
        case DocumentRenameFailureKind::invalidCharacters: return "invalidCharacters";
        case DocumentRenameFailureKind::notSignedIn: return "notSignedIn";
        case DocumentRenameFailureKind::offline: return "offline";
        case DocumentRenameFailureKind::notFound: return "notFound";
        case DocumentRenameFailureKind::notOwner: return "notOwner";
        case DocumentRenameFailureKind::inTrash: return "inTrash";
        case DocumentRenameFailureKind::archived: return "archived";
        case DocumentRenameFailureKind::unconfirmed: return "unconfirmed";
        case DocumentRenameFailureKind::failed: return "failed";
    }
    return "failed";
}

std::string DocumentRenameFailure::toString() const {
    std::string out = "DocumentRenameFailure(";
    out += documentRenameFailureKindName(kind);
    if (message) {
        out += ": " + *message;
    }
    return out + ")";
}

}  // namespace quorvel::documents
