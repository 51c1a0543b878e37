#include "features/documents/data/document_providers.h"

#include <stdexcept>
#include <utility>

#include "core/async/stream.h"
#include "core/async/task.h"

namespace quorvel::documents {

namespace {

Scheduler& schedulerOf(const DocumentLibraryEnvironment& environment) {
    if (environment.scheduler == nullptr) {
        throw std::logic_error("documentLibraryEnvironmentProvider gave no scheduler");
    }
    return *environment.scheduler;
}

// The documents `later` gives, without trashed ones, as one list; then the end.
Stream<std::vector<Document>> cachedDocumentsStream(Scheduler& scheduler, Future<std::vector<Document>> later) {
    auto controller = std::make_shared<StreamController<std::vector<Document>>>(scheduler);
    Stream<std::vector<Document>> stream = controller->stream();
    later.onComplete([controller](const Outcome<std::vector<Document>>& outcome) {
        if (outcome.ok()) {
            std::vector<Document> documents;
            for (const Document& document : outcome.value()) {
                if (!document.isDeleted) {
                    documents.push_back(document);
                }
            }
            controller->add(std::move(documents));
        } else {
            controller->addError(outcome.failure());
        }
        controller->close();
    });
    return stream;
}

// One empty list. Sent from the scheduler, once the provider listens: a stream closed before
// anyone listens delivers only its end.
Stream<std::vector<Document>> oneEmptyList(Scheduler& scheduler) {
    return cachedDocumentsStream(scheduler, makeReadyFuture(scheduler, std::vector<Document>{}));
}

Task<DocumentTrustSnapshot> trustSnapshotTask(Future<std::vector<DocumentAccessAuditRecord>> events,
                                              Future<std::int64_t> workflows, Future<bool> nextAction,
                                              Document document, RiskLevel riskLevel) {
    const std::vector<DocumentAccessAuditRecord> accessEvents = co_await events;
    const std::int64_t enabledWorkflows = co_await workflows;
    const bool hasNextAction = co_await nextAction;
    co_return DocumentTrustWorkspaceService().build(static_cast<std::int64_t>(accessEvents.size()), enabledWorkflows,
                                                    document, hasNextAction, riskLevel);
}

}  // namespace

const Provider<DocumentLibraryEnvironment> documentLibraryEnvironmentProvider(
    "documentLibraryEnvironmentProvider", [](Ref&) -> DocumentLibraryEnvironment {
        throw std::logic_error("documentLibraryEnvironmentProvider must be overridden at start-up");
    });

const Provider<std::shared_ptr<OfflineDocumentCache>> offlineDocumentCacheProvider(
    "offlineDocumentCacheProvider", [](Ref&) -> std::shared_ptr<OfflineDocumentCache> {
        throw std::logic_error("offlineDocumentCacheProvider must be overridden with the app's offline cache");
    });

const Provider<std::shared_ptr<DocumentRepository>> documentRepositoryProvider(
    "documentRepositoryProvider", [](Ref&) -> std::shared_ptr<DocumentRepository> {
        throw std::logic_error("documentRepositoryProvider must be overridden with the app's repository");
    });

const Provider<std::shared_ptr<DocumentLibraryOperations>> documentLibraryOperationsProvider(
    "documentLibraryOperationsProvider", [](Ref&) -> std::shared_ptr<DocumentLibraryOperations> {
        throw std::logic_error("documentLibraryOperationsProvider must be overridden with the library operations");
    });

const Provider<std::shared_ptr<review::AppReviewService>> documentReviewServiceProvider(
    "documentReviewServiceProvider", [](Ref&) -> std::shared_ptr<review::AppReviewService> { return nullptr; });

const StateNotifierProvider<DocumentNotifier> documentNotifierProvider(
    "documentNotifierProvider", [](Ref& ref) {
        Scheduler& scheduler = schedulerOf(ref.read(documentLibraryEnvironmentProvider));
        return std::make_shared<DocumentNotifier>(ref, scheduler);
    });

const StreamProvider<std::optional<std::string>> librarySignedInUserIdProvider(
    "librarySignedInUserIdProvider", [](Ref& ref) {
        const DocumentLibraryEnvironment environment = ref.watch(documentLibraryEnvironmentProvider);
        if (environment.auth == nullptr) {
            throw std::logic_error("documentLibraryEnvironmentProvider gave no authentication service");
        }
        return environment.auth->authStateChanges().map(
            [](const std::optional<cloud::AuthUser>& user) -> std::optional<std::string> {
                if (!user) {
                    return std::nullopt;
                }
                return user->uid;
            });
    });

const StreamProvider<std::vector<Document>> userDocumentsProvider(
    "userDocumentsProvider", [](Ref& ref) -> Stream<std::vector<Document>> {
        const DocumentLibraryEnvironment environment = ref.watch(documentLibraryEnvironmentProvider);
        Scheduler& scheduler = schedulerOf(environment);
        const AsyncValue<std::optional<std::string>> user = ref.watch(librarySignedInUserIdProvider);
        const std::optional<std::string>* userId = user.valueOrNull();
        if (userId == nullptr || !userId->has_value()) {
            return oneEmptyList(scheduler);
        }
        if (!environment.cloudAvailable || environment.cloudAvailable()) {
            return ref.watch(documentRepositoryProvider)->watchDocuments();
        }
        return cachedDocumentsStream(scheduler,
                                     ref.watch(offlineDocumentCacheProvider)->getAllCachedDocuments(**userId));
    });

Future<bool> isDocumentCached(const Ref& ref, const std::string& documentId) {
    return ref.watch(offlineDocumentCacheProvider)->isDocumentCached(documentId);
}

const IsDocumentCachedFamily isDocumentCachedProvider(
    "isDocumentCachedProvider", [](Ref& ref, const std::string& documentId) { return isDocumentCached(ref, documentId); },
    autoDispose());

const Provider<std::shared_ptr<DocumentAccessAuditService>> documentAccessAuditServiceProvider(
    "documentAccessAuditServiceProvider", [](Ref&) -> std::shared_ptr<DocumentAccessAuditService> {
        throw std::logic_error("documentAccessAuditServiceProvider must be overridden with the app's audit service");
    });

const DocumentAccessAuditEventsFamily documentAccessAuditEventsProvider(
    "documentAccessAuditEventsProvider",
    [](Ref& ref, const DocumentAccessAuditQuery& query) {
        return ref.watch(documentAccessAuditServiceProvider)->listEvents(query.documentId, query.limit, query.orgId);
    },
    autoDispose());

std::optional<RiskLevel> DocumentAnalysisRisks::riskLevelOf(const std::string& documentId) const {
    const auto found = byDocumentId.find(documentId);
    return found == byDocumentId.end() ? std::nullopt : found->second;
}

const Provider<DocumentAnalysisRisks> documentAnalysisRiskProvider(
    "documentAnalysisRiskProvider", [](Ref&) { return DocumentAnalysisRisks{}; });

const FutureProvider<std::int64_t> enabledWorkflowCountProvider(
    "enabledWorkflowCountProvider", [](Ref& ref) {
        return makeReadyFuture(schedulerOf(ref.watch(documentLibraryEnvironmentProvider)), std::int64_t{0});
    });

const FutureProviderFamily<bool, Document> documentHasNextActionProvider(
    "documentHasNextActionProvider",
    [](Ref& ref, const Document&) {
        return makeReadyFuture(schedulerOf(ref.watch(documentLibraryEnvironmentProvider)), false);
    },
    autoDispose());

const DocumentTrustSnapshotFamily documentTrustSnapshotProvider(
    "documentTrustSnapshotProvider",
    [](Ref& ref, const Document& document) {
        Scheduler& scheduler = schedulerOf(ref.watch(documentLibraryEnvironmentProvider));
        const RiskLevel riskLevel =
            ref.watch(documentAnalysisRiskProvider).riskLevelOf(document.id).value_or(RiskLevel::none);
        const DocumentAccessAuditQuery query{document.id, std::nullopt, kTrustSnapshotAccessEventLimit};
        Future<std::vector<DocumentAccessAuditRecord>> events =
            ref.watch(documentAccessAuditEventsProvider(query).future());
        Future<std::int64_t> workflows = ref.watch(enabledWorkflowCountProvider.future());
        Future<bool> nextAction = ref.watch(documentHasNextActionProvider(document).future());
        return trustSnapshotTask(std::move(events), std::move(workflows), std::move(nextAction), document, riskLevel)
            .start(scheduler);
    },
    autoDispose());

}  // namespace quorvel::documents
