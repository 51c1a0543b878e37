#include "features/documents/data/document_state.h"

#include <utility>

namespace quorvel::documents {

DocumentState DocumentState::copyWith(DocumentStateChanges changes) const {
    DocumentState next = *this;
    if (changes.isLoading) {
        next.isLoading = *changes.isLoading;
    }
    if (changes.isUploading) {
        next.isUploading = *changes.isUploading;
    }
    if (changes.uploadProgress) {
        next.uploadProgress = *changes.uploadProgress;
    }
    next.error = std::move(changes.error);
    if (changes.currentDocument) {
        next.currentDocument = std::move(changes.currentDocument);
    }
    return next;
}

}  // namespace quorvel::documents
