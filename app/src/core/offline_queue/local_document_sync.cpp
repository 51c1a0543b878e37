#include "core/offline_queue/local_document_sync.h"

namespace quorvel {

std::string_view localDocumentSyncName(LocalDocumentSync sync) {
    switch (sync) {
        case LocalDocumentSync::synced:
            return "synced";
        case LocalDocumentSync::retryLater:
            return "retryLater";
        case LocalDocumentSync::refused:
            return "refused";
        case LocalDocumentSync::nothingToSync:
            break;
    }
    return "nothingToSync";
}

}  // namespace quorvel
