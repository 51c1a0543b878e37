#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/auth_port.h"
#include "cloud/cloud_query.h"
#include "cloud/cloud_snapshot.h"
#include "cloud/cloud_value.h"
#include "cloud/callable_port.h"
#include "cloud/document_database.h"
#include "cloud/storage_port.h"
#include "cloud/document_reference.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/async/task.h"
#include "core/connectivity/connectivity_plugin.h"
#include "core/logging/app_logger.h"
#include "features/documents/data/document_access_audit_action.h"
#include "features/documents/data/offline_document_cache.h"
#include "features/documents/data/repository_result.h"
#include "features/documents/data/repository_text_reindex_hooks.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_content_sealer.h"
#include "features/documents/domain/document_page.h"

namespace quorvel::documents {

class DocumentAccessAuditService;
class DocumentCollaboratorAccess;

// What a DocumentRepository works with. Everything is borrowed and must outlive the repository
// and the operations it started.
struct DocumentRepositoryServices {
    Scheduler& scheduler;
    // Stands in for a missing creation time of a cloud record.
    const WallClock& clock;
    cloud::DocumentDatabase& database;
    cloud::AuthPort& auth;
    // Seals and opens the owner's sealed texts (DocumentKeysSealer in the app).
    const DocumentContentSealer& sealer;
    // The device copies; the app's one cache, or a short-lived one of the caller's.
    OfflineDocumentCache& offlineCache;
    // The process's one connectivity plugin: the connection kinds the system reports now.
    ConnectivityPlugin& connectivity;
    DocumentAccessAuditService& accessAudit;
    DocumentCollaboratorAccess& collaborators;
    AppLogger& logger;
    // File storage and server functions, for the operations that upload, version and delete
    // (null: those operations fail as the backend being unavailable).
    cloud::StoragePort* storage = nullptr;
    cloud::CallablePort* functions = nullptr;
};

// Optional arguments of DocumentRepository::logAccess.
struct DocumentAccessLogOptions {
    std::optional<std::string> orgId{};
    std::optional<cloud::CloudMap> details{};
};

// The one store through which the app reads and writes library documents. A document lives in
// its cloud record in "documents" (record id = document id), its files in cloud storage and, on
// this device, a copy in the offline document cache. Reads prefer the server (20 s), fall back to
// the database client's own cache (20 s) and then to the offline cache; the list shows the local
// files of a current offline copy in place of the cloud addresses.
//
// Operations that can fail for an expected reason give a RepositoryResult whose failure is the
// sentence for the user; an unexpected error is logged as "Could not <operation words>" and
// becomes its userMessageFor sentence. Use on the scheduler's thread; keep the repository alive
// until the futures it gave complete. Live lists and the background refresh of stale pinned
// copies may outlive it: they stop quietly when it goes.
class DocumentRepository {
public:
    static constexpr std::string_view kCollection = Document::kCollection;
    static constexpr std::string_view kNotAuthenticated = "User not authenticated";
    static constexpr std::string_view kDocumentNotFound = "Document not found";

    static constexpr std::int64_t kPageSize = 200;
    static constexpr std::int64_t kLiveListQueryLimit = 500;
    static constexpr std::size_t kLiveListLength = 500;
    static constexpr std::int64_t kMinQueryLimit = 1;
    static constexpr std::int64_t kMaxQueryLimit = 1000;
    static constexpr Scheduler::Duration kServerReadTimeout = std::chrono::seconds(20);
    static constexpr Scheduler::Duration kCacheReadTimeout = std::chrono::seconds(20);
    static constexpr Scheduler::Duration kConnectivityProbeTimeout = std::chrono::seconds(2);
    static constexpr Scheduler::Duration kViewEventTimeout = std::chrono::seconds(2);
    static constexpr std::size_t kMaxPinnedRefreshesPerRun = 5;

    explicit DocumentRepository(DocumentRepositoryServices services);
    DocumentRepository(const DocumentRepository&) = delete;
    DocumentRepository& operator=(const DocumentRepository&) = delete;
    // Ends every live list still open (without an error) and lets a running pinned refresh finish
    // on its own.
    virtual ~DocumentRepository();

    OfflineDocumentCache& offlineDocumentCache() const noexcept { return services_.offlineCache; }

    // Replaces the hooks through which reads ask for a text reindex (none by default).
    void setTextReindexHooks(RepositoryTextReindexHooks hooks);

    // One page of the signed-in user's documents, newest first, 200 cloud records a page; trashed
    // records are left out (but count for the cursor). The first page (no cursor) also lists the
    // user's local-only cached documents that the cloud page did not return. No cursor on the last
    // page (fewer than 200 records). Failures: "User not authenticated", or the user message of
    // the error.
    Future<RepositoryResult<DocumentPage>> getDocumentsPage(std::optional<DocumentPageCursor> cursor = std::nullopt);

    // The live list of the signed-in user's documents, newest first, at most 500: the cached
    // documents at once (when there are any), then one merged list per cloud result. When the
    // cloud query fails the stream ends without an error (after one empty list when nothing was
    // delivered); it does not retry. Signed out: one empty list, then the end. Listen before
    // control returns to the event loop: the first list is sent then. A listener that cancels
    // stops the cloud query at its next result.
    Stream<std::vector<Document>> watchDocuments();

    // One document: the user's own (the cloud record with the local files of a current offline
    // copy, or the offline copy when the cloud has none), or one another user shares with the user
    // (through DocumentCollaboratorAccess; sealed values dropped). Records a view event (waiting at
    // most 2 s). Failures: "User not authenticated", "Document not found", or the user message of
    // the error.
    Future<RepositoryResult<Document>> getDocument(std::string documentId);

    // Completes when the event has been handed to DocumentAccessAuditService::record (which never
    // fails for delivery reasons).
    Future<void> logAccess(DocumentAccessAction action, std::string documentId, DocumentAccessLogOptions options = {});

    // Whether a refresh of stale pinned copies is running now.
    bool pinnedRefreshRunning() const noexcept;

    // ---- Creation, storage layout and local sync ---------------------------------------------
    // ---- (end of creation and sync) ----

    // ---- Versions, text reindex and re-extraction ---------------------------------------------
    // ---- (end of versions) ----

protected:
    // ---- Members the repository's operations share -----------------------------------------

    const DocumentRepositoryServices& services() const noexcept { return services_; }

    // The signed-in user's id; none when nobody is signed in or the backend cannot tell.
    std::optional<std::string> currentUserId() const;
    // The collection "documents".
    static cloud::CollectionReference documentsRef();
    // A query limit kept within 1..1000.
    static std::int64_t boundedLimit(std::int64_t limit);

    // Logs the warning "Could not <operationWords>" with the error and gives the user message.
    std::string friendlyOperationError(const std::exception_ptr& error, std::string_view operationWords) const;

    // True when the system reports none of Wi-Fi, mobile or Ethernet (a VPN or Bluetooth link
    // alone is offline). A probe that fails or takes over 2 s answers false.
    Future<bool> isOffline();
    // A result from the server is authoritative; one served from the client's cache only while
    // the device is online.
    Future<bool> cloudRecordIsAuthoritative(cloud::SnapshotMetadata metadata);

    // Reads from the server (20 s); on a database failure or time-out, from the client's cache
    // (20 s). A failed cache read raises the server read's failure again; other failures pass
    // unchanged.
    Future<cloud::CloudDocumentSnapshot> getDocWithCacheFallback(cloud::DocumentReference reference);
    // The same for a query, except that a failed cache read raises its own failure.
    Future<cloud::CloudQuerySnapshot> getQueryWithCacheFallback(cloud::CloudQuery query);

    // The user's cached documents that are not in the trash, in the cache's order; empty when the
    // cache cannot be read.
    Future<std::vector<Document>> cachedDocumentsForUser(std::string userId);

    // Whether the cached copy's payload is the cloud record's: equal non-empty hashes when both
    // have one; else equal versions and the cached update time not before the cloud one.
    static bool cachedPayloadIsCurrent(const Document& cloudDocument, const Document& cached);
    // The cloud document, with the local main file and page images of a cached copy that has
    // offline content, unless the result is authoritative and the copy's payload is not current.
    static Document preserveCachedPayload(const Document& cloudDocument, const std::optional<Document>& cached,
                                          bool authoritative);
    // A cached copy with offline content whose payload is older than the cloud record.
    static bool isStaleCopyOf(const Document& cloudDocument, const std::optional<Document>& cached);

    // Starts, in the background, a refresh of the pinned ones among `cloudDocuments` (at most 5,
    // in order); dropped when the list is empty or a run is under way. Never fails.
    void refreshStalePinnedCopies(std::vector<Document> cloudDocuments);

    // The cloud documents merged with the user's cached copies: newest first, at most 500.
    Future<std::vector<Document>> mergeWithCachedDocuments(std::vector<Document> cloudDocuments, bool authoritative,
                                                           std::string userId);

    // A document another user owns: through a collaborator grant, read from the server only.
    Future<RepositoryResult<Document>> openShared(std::string documentId);

    // Hands one access event to the audit service (as logAccess).
    Future<void> recordAccessEvent(DocumentAccessAction action, std::string documentId,
                                   DocumentAccessLogOptions options = {});
    // A view event, waited for at most 2 s; never fails.
    Future<void> recordViewEvent(const Document& document);

    // The owner's read of a cloud record.
    Document documentFromRecord(const cloud::CloudDocumentSnapshot& record) const;
    // The organisation of a document: the text "orgId" in its metadata.
    static std::optional<std::string> orgIdOf(const Document& document);

    const RepositoryTextReindexHooks& textReindexHooks() const noexcept { return reindexHooks_; }

private:
    struct LiveList;
    struct PinnedRefreshGuard {
        bool running = false;
    };

    Task<RepositoryResult<DocumentPage>> documentsPageTask(std::optional<DocumentPageCursor> cursor);
    Task<RepositoryResult<Document>> getDocumentTask(std::string documentId);
    Task<RepositoryResult<Document>> openSharedTask(std::string documentId);
    Task<cloud::CloudDocumentSnapshot> docWithCacheFallbackTask(cloud::DocumentReference reference);
    Task<cloud::CloudQuerySnapshot> queryWithCacheFallbackTask(cloud::CloudQuery query);
    Task<std::vector<Document>> cachedDocumentsTask(std::string userId);
    Task<std::vector<Document>> mergeTask(std::vector<Document> cloudDocuments, bool authoritative,
                                          std::string userId);

    // The live list's steps: the cached list first, then the cloud query; one result at a time.
    void startLiveList(const std::shared_ptr<LiveList>& live);
    void onLiveResult(const std::shared_ptr<LiveList>& live, cloud::CloudQuerySnapshot result);
    void onLiveFailure(const std::shared_ptr<LiveList>& live);
    Task<void> liveResultTask(std::shared_ptr<LiveList> live, cloud::CloudQuerySnapshot result);

    static Task<void> pinnedRefreshTask(OfflineDocumentCache& cache, std::shared_ptr<PinnedRefreshGuard> guard,
                                        std::vector<Document> cloudDocuments);

    // ---- Creation and sync: private members ----
    // ---- (end of creation and sync: private members) ----

    // ---- Versions: private members ----
    // ---- (end of versions: private members) ----

    DocumentRepositoryServices services_;
    RepositoryTextReindexHooks reindexHooks_;
    std::shared_ptr<PinnedRefreshGuard> pinnedRefresh_;
    // The open live lists; an ended one is dropped when the next one starts.
    std::vector<std::shared_ptr<LiveList>> liveLists_;
};

}  // namespace quorvel::documents
