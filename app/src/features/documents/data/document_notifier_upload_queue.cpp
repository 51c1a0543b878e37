#include "features/documents/data/document_notifier_upload_queue.h"

#include <memory>

#include "core/offline_queue/offline_queue_providers.h"

namespace quorvel::documents {

const Provider<DocumentUploadQueue> documentUploadQueueProvider(
    "documentUploadQueueProvider", [](Ref& ref) -> DocumentUploadQueue {
        std::shared_ptr<OfflineQueueService> queue = ref.watch(offlineQueueServiceProvider);
        return [queue](const std::string& documentId) {
            // Not waited for: the queue reports its own failures.
            static_cast<void>(queue->enqueueDocumentUpload(documentId));
        };
    });

}  // namespace quorvel::documents
