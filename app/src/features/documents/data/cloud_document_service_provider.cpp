#include "features/documents/data/cloud_document_service_provider.h"

#include <stdexcept>
#include <utility>

#include "features/documents/data/document_providers.h"

namespace quorvel::documents {
namespace {

// Keeps the repository alive as long as the service that borrows it.
struct ServiceWithRepository {
    ServiceWithRepository(std::shared_ptr<DocumentRepository> owned, DocumentUploadQueue queue, Scheduler& scheduler,
                          StarterBytesSource starter)
        : repository(std::move(owned)),
          service(*repository, std::move(queue), repository->offlineDocumentCache().cacheRoot().parent_path(),
                  scheduler, AppLogger::shared(), std::move(starter)) {}

    std::shared_ptr<DocumentRepository> repository;
    CloudDocumentService service;
};

}  // namespace

const Provider<StarterBytesSource> cloudDocumentStarterBytesProvider(
    "cloudDocumentStarterBytesProvider", [](Ref&) -> StarterBytesSource { return {}; });

const Provider<std::shared_ptr<CloudDocumentService>> cloudDocumentServiceProvider(
    "cloudDocumentServiceProvider", [](Ref& ref) -> std::shared_ptr<CloudDocumentService> {
        const DocumentLibraryEnvironment environment = ref.watch(documentLibraryEnvironmentProvider);
        if (environment.scheduler == nullptr) {
            throw std::logic_error("documentLibraryEnvironmentProvider gave no scheduler");
        }
        std::shared_ptr<DocumentRepository> repository = ref.watch(documentRepositoryProvider);
        if (!repository) {
            throw std::logic_error("documentRepositoryProvider gave no repository");
        }
        auto holder = std::make_shared<ServiceWithRepository>(std::move(repository),
                                                               ref.watch(documentUploadQueueProvider),
                                                               *environment.scheduler,
                                                               ref.watch(cloudDocumentStarterBytesProvider));
        return std::shared_ptr<CloudDocumentService>(holder, &holder->service);
    });

}  // namespace quorvel::documents
