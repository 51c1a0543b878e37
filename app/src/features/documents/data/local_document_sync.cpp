#include "features/documents/data/local_document_sync.h"

namespace quorvel::documents {

std::string_view localDocumentSyncName(LocalDocumentSync outcome) {
    switch (outcome) {
        case LocalDocumentSync::synced:
            return "synced";
        case LocalDocumentSync::retryLater:
            return "retryLater";
        case LocalDocumentSync::refused:
            return "refused";
        case LocalDocumentSync::nothingToSync:
            return "nothingToSync";
    }
    return "retryLater";
}

}  // namespace quorvel::documents
