#pragma once

// The providers through which the library screens reach the document library. The application
// overrides the ones marked "must be overridden" with the services it built at start-up.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/auth_port.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/providers/future_provider.h"
#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/providers/ref.h"
#include "core/providers/stream_provider.h"
#include "core/review/app_review_service.h"
#include "features/documents/data/document_access_audit_record.h"
#include "features/documents/data/document_access_audit_service.h"
#include "features/documents/data/document_library_operations.h"
#include "features/documents/data/document_notifier.h"
#include "features/documents/data/document_repository.h"
#include "features/documents/data/offline_document_cache.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_trust_snapshot.h"
#include "features/documents/domain/risk_level.h"

namespace quorvel::documents {

// What the library's providers run on. Everything is borrowed and must outlive the container.
struct DocumentLibraryEnvironment {
    // The UI thread's scheduler.
    Scheduler* scheduler = nullptr;
    // The signed-in user and its changes.
    cloud::AuthServicePort* auth = nullptr;
    // Whether the cloud backend is up now (the process's firebaseAvailable in the app); empty
    // counts as up.
    std::function<bool()> cloudAvailable{};
};

// Must be overridden.
extern const Provider<DocumentLibraryEnvironment> documentLibraryEnvironmentProvider;

// The app's one offline document cache. Must be overridden.
extern const Provider<std::shared_ptr<OfflineDocumentCache>> offlineDocumentCacheProvider;

// The app's one DocumentRepository, built with the app's offline cache. Must be overridden.
extern const Provider<std::shared_ptr<DocumentRepository>> documentRepositoryProvider;

// The library operations the state holder starts. Must be overridden until the repository
// provides them itself; then it is the repository.
extern const Provider<std::shared_ptr<DocumentLibraryOperations>> documentLibraryOperationsProvider;

// The review prompt's counter of successful moments. Without an override nothing is counted.
extern const Provider<std::shared_ptr<review::AppReviewService>> documentReviewServiceProvider;

// The one library state holder, kept for the application's lifetime.
extern const StateNotifierProvider<DocumentNotifier> documentNotifierProvider;

// The signed-in user's id (none while nobody is signed in), following the sign-ins.
extern const StreamProvider<std::optional<std::string>> librarySignedInUserIdProvider;

// The signed-in user's documents as a live list: empty while nobody is signed in (or before the
// sign-in state is known); else the repository's live list when the cloud backend is up, else
// the user's documents in the offline cache (trashed ones left out).
extern const StreamProvider<std::vector<Document>> userDocumentsProvider;

// Whether a document can be opened offline. Auto-disposed, so a card that comes back asks again;
// cards of the same document share one lookup.
using IsDocumentCachedFamily = FutureProviderFamily<bool, std::string>;
extern const IsDocumentCachedFamily isDocumentCachedProvider;
// OfflineDocumentCache::isDocumentCached of the watched offline cache.
Future<bool> isDocumentCached(const Ref& ref, const std::string& documentId);

// The app's one access-audit service, created on first use. Must be overridden (it needs the
// cloud ports).
extern const Provider<std::shared_ptr<DocumentAccessAuditService>> documentAccessAuditServiceProvider;

// The access-audit records of a query (DocumentAccessAuditService::listEvents); equal queries
// share one fetch. Auto-disposed.
using DocumentAccessAuditEventsFamily = FutureProviderFamily<std::vector<DocumentAccessAuditRecord>,
                                                             DocumentAccessAuditQuery>;
extern const DocumentAccessAuditEventsFamily documentAccessAuditEventsProvider;

// What the library needs of the AI features' document analyses: the risk level of each stored
// analysis by document id (none when the analysis has no extraction or no level).
struct DocumentAnalysisRisks {
    std::map<std::string, std::optional<RiskLevel>> byDocumentId{};

    // The level of the document's stored analysis; none without an analysis or a level.
    std::optional<RiskLevel> riskLevelOf(const std::string& documentId) const;

    friend bool operator==(const DocumentAnalysisRisks&, const DocumentAnalysisRisks&) = default;
};

// The document analyses' risk levels; nothing analysed until the AI features override it with
// their analysis state.
extern const Provider<DocumentAnalysisRisks> documentAnalysisRiskProvider;
// The number of the user's enabled workflows; 0 until the workflow feature overrides it.
extern const FutureProvider<std::int64_t> enabledWorkflowCountProvider;
// Whether the document has at least one suggested next action; false until the AI features
// override it. Auto-disposed.
extern const FutureProviderFamily<bool, Document> documentHasNextActionProvider;

// The "Trusted workspace" summary of a document: its access events (the last 25), the enabled
// workflows, whether a next action exists and the analysis's risk level; computed again when any
// of them changes. Keyed by the document's value. Auto-disposed.
using DocumentTrustSnapshotFamily = FutureProviderFamily<DocumentTrustSnapshot, Document>;
extern const DocumentTrustSnapshotFamily documentTrustSnapshotProvider;

// The access events counted for a trust snapshot.
inline constexpr int kTrustSnapshotAccessEventLimit = 25;

}  // namespace quorvel::documents
