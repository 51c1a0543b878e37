#pragma once

// Kept apart from the library's other headers: the offline queue's headers cannot be included
// together with the document record's (both name a LocalDateTime of their own).

#include <functional>
#include <string>

#include "core/providers/provider.h"

namespace quorvel::documents {

// Queues the upload of a local-only document for when the device is online; does not wait.
using DocumentUploadQueue = std::function<void(const std::string& documentId)>;

// OfflineQueueService::enqueueDocumentUpload of the app's offline queue (offlineQueueServiceProvider).
extern const Provider<DocumentUploadQueue> documentUploadQueueProvider;

}  // namespace quorvel::documents
