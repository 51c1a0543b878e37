#pragma once

#include <string_view>

#include "features/documents/data/document_repository.h"

namespace quorvel::documents {

// The outcome of one local document sync (DocumentRepository::syncLocalDocument). The offline
// upload queue ends its queued upload for every outcome but retryLater.
using LocalDocumentSync = DocumentRepository::LocalSyncOutcome;

// "synced", "retryLater", "refused", "nothingToSync".
std::string_view localDocumentSyncName(LocalDocumentSync outcome);

}  // namespace quorvel::documents
