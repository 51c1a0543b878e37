#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>
#include <variant>

#include "core/async/async_errors.h"
#include "core/async/future_awaiter.h"
#include "features/documents/data/collaborator_access_result.h"
#include "features/documents/data/document_access_audit_service.h"
#include "features/documents/data/document_collaborator_access.h"
#include "features/documents/data/offline_document_files.h"
#include "features/documents/data/signed_in_user.h"
#include "shared/errors/user_message.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kUserIdField = "userId";
constexpr std::string_view kCreatedAtField = "createdAt";
constexpr std::string_view kIsDeletedField = "isDeleted";
constexpr std::string_view kTextNeedsReindexField = "textNeedsReindex";
constexpr std::string_view kOrgIdKey = "orgId";

bool recordFlag(const cloud::CloudDocumentSnapshot& record, std::string_view field) {
    const auto found = record.data.find(std::string(field));
    if (found == record.data.end()) {
        return false;
    }
    const bool* value = found->second.tryAs<bool>();
    return value != nullptr && *value;
}

}  // namespace

DocumentRepository::DocumentRepository(DocumentRepositoryServices services)
    : services_(services), pinnedRefresh_(std::make_shared<PinnedRefreshGuard>()) {}

void DocumentRepository::setTextReindexHooks(RepositoryTextReindexHooks hooks) {
    reindexHooks_ = std::move(hooks);
}

bool DocumentRepository::pinnedRefreshRunning() const noexcept {
    return pinnedRefresh_->running;
}

// ---- Shared members -----------------------------------------------------------------------------

std::optional<std::string> DocumentRepository::currentUserId() const {
    return signedInUserId(services_.auth);
}

cloud::CollectionReference DocumentRepository::documentsRef() {
    return cloud::CollectionReference(std::string(kCollection));
}

std::int64_t DocumentRepository::boundedLimit(std::int64_t limit) {
    return std::clamp(limit, kMinQueryLimit, kMaxQueryLimit);
}

Task<std::optional<std::string>> DocumentRepository::editorAccessRefusal(std::string documentId) {
    CollaboratorAccessResult access;
    try {
        Future<CollaboratorAccessResult> asked = services_.collaborators.refreshForSave(documentId);
        access = co_await asked;
    } catch (...) {
        access = CollaboratorAccessUnavailable{std::current_exception()};
    }
    if (const auto* unavailable = std::get_if<CollaboratorAccessUnavailable>(&access)) {
        co_return friendlyOperationError(unavailable->error, "check your access");
    }
    const auto* granted = std::get_if<CollaboratorAccessGranted>(&access);
    if (granted == nullptr || granted->entry.role != CollaboratorRole::editor) {
        co_return std::string(kViewOnly);
    }
    co_return std::nullopt;
}

std::string DocumentRepository::friendlyOperationError(const std::exception_ptr& error,
                                                       std::string_view operationWords) const {
    const std::string message = "Could not " + std::string(operationWords);
    try {
        if (error) {
            std::rethrow_exception(error);
        }
        services_.logger.warning(message);
    } catch (const std::exception& failure) {
        services_.logger.warning(message, failure);
    } catch (...) {
        services_.logger.warning(message, std::string_view("unknown error"));
    }
    return userMessageFor(error);
}

Future<bool> DocumentRepository::isOffline() {
    Future<ConnectionKinds> probe;
    try {
        probe = services_.connectivity.checkConnectivity();
    } catch (...) {
        return makeReadyFuture(services_.scheduler, false);
    }
    if (!probe.valid()) {
        return makeReadyFuture(services_.scheduler, false);
    }
    return probe.timeoutOrFail(kConnectivityProbeTimeout)
        .then([](const ConnectionKinds& kinds) {
            const bool connected = std::any_of(kinds.begin(), kinds.end(), [](ConnectionKind kind) {
                return kind == ConnectionKind::wifi || kind == ConnectionKind::mobile ||
                       kind == ConnectionKind::ethernet;
            });
            return !connected;
        })
        .recover([](const std::exception_ptr&) { return false; });
}

Future<bool> DocumentRepository::cloudRecordIsAuthoritative(cloud::SnapshotMetadata metadata) {
    if (!metadata.fromCache) {
        return makeReadyFuture(services_.scheduler, true);
    }
    return isOffline().then([](bool offline) { return !offline; });
}

Future<cloud::CloudDocumentSnapshot> DocumentRepository::getDocWithCacheFallback(cloud::DocumentReference reference) {
    return docWithCacheFallbackTask(std::move(reference)).start(services_.scheduler);
}

Task<cloud::CloudDocumentSnapshot> DocumentRepository::docWithCacheFallbackTask(cloud::DocumentReference reference) {
    cloud::DocumentDatabase& database = services_.database;
    std::exception_ptr serverFailure;
    try {
        Future<cloud::CloudDocumentSnapshot> read =
            database.get(reference, cloud::GetSource::server).timeoutOrFail(kServerReadTimeout);
        cloud::CloudDocumentSnapshot snapshot = co_await read;
        co_return snapshot;
    } catch (const cloud::DatabaseFailure&) {
        serverFailure = std::current_exception();
    } catch (const TimeoutException&) {
        serverFailure = std::current_exception();
    }
    try {
        Future<cloud::CloudDocumentSnapshot> read =
            database.get(reference, cloud::GetSource::cache).timeoutOrFail(kCacheReadTimeout);
        cloud::CloudDocumentSnapshot snapshot = co_await read;
        co_return snapshot;
    } catch (...) {
        // The server's failure says more than the cache's "not cached".
    }
    std::rethrow_exception(serverFailure);
}

Future<cloud::CloudQuerySnapshot> DocumentRepository::getQueryWithCacheFallback(cloud::CloudQuery query) {
    return queryWithCacheFallbackTask(std::move(query)).start(services_.scheduler);
}

Task<cloud::CloudQuerySnapshot> DocumentRepository::queryWithCacheFallbackTask(cloud::CloudQuery query) {
    cloud::DocumentDatabase& database = services_.database;
    try {
        Future<cloud::CloudQuerySnapshot> read =
            database.getQuery(query, cloud::GetSource::server).timeoutOrFail(kServerReadTimeout);
        cloud::CloudQuerySnapshot snapshot = co_await read;
        co_return snapshot;
    } catch (const cloud::DatabaseFailure&) {
    } catch (const TimeoutException&) {
    }
    Future<cloud::CloudQuerySnapshot> read =
        database.getQuery(query, cloud::GetSource::cache).timeoutOrFail(kCacheReadTimeout);
    cloud::CloudQuerySnapshot snapshot = co_await read;
    co_return snapshot;
}

Future<std::vector<Document>> DocumentRepository::cachedDocumentsForUser(std::string userId) {
    return cachedDocumentsTask(std::move(userId)).start(services_.scheduler);
}

Task<std::vector<Document>> DocumentRepository::cachedDocumentsTask(std::string userId) {
    OfflineDocumentCache& cache = services_.offlineCache;
    std::vector<Document> documents;
    try {
        Future<std::vector<Document>> read = cache.getAllCachedDocuments(std::move(userId));
        documents = co_await read;
    } catch (...) {
        co_return std::vector<Document>{};
    }
    std::erase_if(documents, [](const Document& document) { return document.isDeleted; });
    co_return documents;
}

bool DocumentRepository::cachedPayloadIsCurrent(const Document& cloudDocument, const Document& cached) {
    const bool cloudHash = cloudDocument.integrityHash && !cloudDocument.integrityHash->empty();
    const bool cachedHash = cached.integrityHash && !cached.integrityHash->empty();
    if (cloudHash && cachedHash) {
        return *cloudDocument.integrityHash == *cached.integrityHash;
    }
    if (cloudDocument.version != cached.version) {
        return false;
    }
    if (!cloudDocument.updatedAt) {
        return true;
    }
    if (!cached.updatedAt) {
        return false;
    }
    return *cached.updatedAt >= *cloudDocument.updatedAt;
}

Document DocumentRepository::preserveCachedPayload(const Document& cloudDocument, const std::optional<Document>& cached,
                                                   bool authoritative) {
    if (!cached || !hasOfflineContent(*cached) || (authoritative && !cachedPayloadIsCurrent(cloudDocument, *cached))) {
        return cloudDocument;
    }
    Document preserved = cloudDocument;
    if (cached->pdfPath) {
        preserved.pdfPath = cached->pdfPath;
    }
    if (!cached->imagePaths.empty()) {
        preserved.imagePaths = cached->imagePaths;
    }
    return preserved;
}

bool DocumentRepository::isStaleCopyOf(const Document& cloudDocument, const std::optional<Document>& cached) {
    return cached && hasOfflineContent(*cached) && cloudDocument.version >= cached->version &&
           !cachedPayloadIsCurrent(cloudDocument, *cached);
}

Document DocumentRepository::documentFromRecord(const cloud::CloudDocumentSnapshot& record) const {
    return Document::fromFirestore(record, services_.sealer, services_.clock.now());
}

std::optional<std::string> DocumentRepository::orgIdOf(const Document& document) {
    if (!document.metadata) {
        return std::nullopt;
    }
    const auto found = document.metadata->find(std::string(kOrgIdKey));
    if (found == document.metadata->end() || !found->second.is_string()) {
        return std::nullopt;
    }
    return found->second.get<std::string>();
}

Future<void> DocumentRepository::logAccess(DocumentAccessAction action, std::string documentId,
                                           DocumentAccessLogOptions options) {
    return recordAccessEvent(action, std::move(documentId), std::move(options));
}

Future<void> DocumentRepository::recordAccessEvent(DocumentAccessAction action, std::string documentId,
                                                   DocumentAccessLogOptions options) {
    return services_.accessAudit.record(action, std::move(documentId), std::move(options.details),
                                        std::move(options.orgId));
}

Future<void> DocumentRepository::recordViewEvent(const Document& document) {
    Future<void> recorded;
    try {
        recorded = recordAccessEvent(DocumentAccessAction::view, document.id, {.orgId = orgIdOf(document)});
    } catch (...) {
        return makeReadyFuture(services_.scheduler);
    }
    if (!recorded.valid()) {
        return makeReadyFuture(services_.scheduler);
    }
    // The read never waits long for its audit line, nor fails because of it.
    return recorded.timeout(kViewEventTimeout, [] {}).recover([](const std::exception_ptr&) {});
}

// ---- Paging -------------------------------------------------------------------------------------

Future<RepositoryResult<DocumentPage>> DocumentRepository::getDocumentsPage(std::optional<DocumentPageCursor> cursor) {
    return documentsPageTask(std::move(cursor)).start(services_.scheduler);
}

Task<RepositoryResult<DocumentPage>> DocumentRepository::documentsPageTask(std::optional<DocumentPageCursor> cursor) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    std::exception_ptr failure;
    try {
        cloud::CloudQuery query = cloud::CloudQuery::collection(documentsRef())
                                      .where(kUserIdField, cloud::FilterOp::equal, cloud::CloudValue(*userId))
                                      .orderBy(kCreatedAtField, cloud::Direction::descending);
        if (cursor) {
            query = query.startAfter(cursor->lastSnapshot);
        }
        query = query.limit(boundedLimit(kPageSize));
        Future<cloud::CloudQuerySnapshot> read = getQueryWithCacheFallback(std::move(query));
        const cloud::CloudQuerySnapshot result = co_await read;

        DocumentPage page;
        std::set<std::string> listed;
        for (const cloud::CloudDocumentSnapshot& record : result.documents) {
            listed.insert(std::string(record.reference.id()));
            Document document = documentFromRecord(record);
            if (!document.isDeleted) {
                page.documents.push_back(std::move(document));
            }
        }
        if (!cursor) {
            // Documents still waiting for their upload are listed once, after the cloud ones.
            Future<std::vector<Document>> cachedRead = cachedDocumentsForUser(*userId);
            std::vector<Document> cached = co_await cachedRead;
            for (Document& document : cached) {
                if (document.status == DocumentStatus::localOnly && !document.isDeleted &&
                    listed.insert(document.id).second) {
                    page.documents.push_back(std::move(document));
                }
            }
        }
        if (static_cast<std::int64_t>(result.size()) >= kPageSize) {
            page.nextCursor = DocumentPageCursor{result.documents.back()};
        }
        co_return Ok(std::move(page));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "fetch documents"));
}

// ---- One document -------------------------------------------------------------------------------

Future<RepositoryResult<Document>> DocumentRepository::getDocument(std::string documentId) {
    return getDocumentTask(std::move(documentId)).start(services_.scheduler);
}

Task<RepositoryResult<Document>> DocumentRepository::getDocumentTask(std::string documentId) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    std::exception_ptr failure;
    try {
        std::optional<Document> cloudDocument;
        bool authoritative = false;
        bool needsReindex = false;
        try {
            Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(documentsRef().doc(documentId));
            const cloud::CloudDocumentSnapshot record = co_await read;
            if (record.exists) {
                needsReindex = recordFlag(record, kTextNeedsReindexField);
                cloudDocument = documentFromRecord(record);
                Future<bool> check = cloudRecordIsAuthoritative(record.metadata);
                authoritative = co_await check;
            }
        } catch (...) {
            // Offline, refused or unreadable: the device copy may still answer.
            cloudDocument.reset();
            authoritative = false;
            needsReindex = false;
        }

        Future<std::optional<Document>> cachedRead = services_.offlineCache.getCachedDocument(documentId);
        const std::optional<Document> cached = co_await cachedRead;

        std::optional<Document> candidate;
        bool cachedMetadataStale = false;
        if (!cloudDocument) {
            candidate = cached;
        } else {
            cachedMetadataStale = authoritative && cached && hasOfflineContent(*cached) &&
                                  !cachedPayloadIsCurrent(*cloudDocument, *cached);
            candidate = preserveCachedPayload(*cloudDocument, cached, authoritative);
        }

        const bool ownedByUser = candidate && candidate->userId == *userId;
        if (ownedByUser && !candidate->isDeleted) {
            if (needsReindex && authoritative && reindexHooks_.scheduleReindex) {
                reindexHooks_.scheduleReindex(documentId);
            }
            if (cachedMetadataStale && isStaleCopyOf(*candidate, cached)) {
                refreshStalePinnedCopies({*candidate});
            }
            if (cachedMetadataStale) {
                try {
                    Future<void> update = services_.offlineCache.updateCachedDocumentMetadata(*candidate);
                    co_await update;
                } catch (...) {
                    // The copy stays as it was; the next read tries again.
                }
            }
            Future<void> viewed = recordViewEvent(*candidate);
            co_await viewed;
            co_return Ok(std::move(*candidate));
        }
        if (ownedByUser) {
            co_return Err(std::string(kDocumentNotFound));
        }
        // Someone else's record, a trashed or ownerless one, or none at all: only a grant opens it.
        Future<RepositoryResult<Document>> shared = openShared(documentId);
        RepositoryResult<Document> result = co_await shared;
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "fetch document"));
}

Future<RepositoryResult<Document>> DocumentRepository::openShared(std::string documentId) {
    return openSharedTask(std::move(documentId)).start(services_.scheduler);
}

Task<RepositoryResult<Document>> DocumentRepository::openSharedTask(std::string documentId) {
    Future<CollaboratorAccessResult> check = services_.collaborators.ensureAccess(documentId);
    const CollaboratorAccessResult access = co_await check;
    if (std::holds_alternative<CollaboratorAccessRefused>(access)) {
        co_return Err(std::string(kDocumentNotFound));
    }
    if (const auto* unavailable = std::get_if<CollaboratorAccessUnavailable>(&access)) {
        co_return Err(friendlyOperationError(unavailable->error, "open the document"));
    }
    std::exception_ptr failure;
    try {
        Future<cloud::CloudDocumentSnapshot> read =
            services_.database.get(documentsRef().doc(documentId), cloud::GetSource::server)
                .timeoutOrFail(kServerReadTimeout);
        const cloud::CloudDocumentSnapshot record = co_await read;
        if (!record.exists || record.data.empty() || recordFlag(record, kIsDeletedField)) {
            co_return Err(std::string(kDocumentNotFound));
        }
        Document document = Document::fromSharedFirestore(record, services_.sealer, services_.clock.now());
        Future<void> viewed = recordViewEvent(document);
        co_await viewed;
        co_return Ok(std::move(document));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "open the document"));
}

}  // namespace quorvel::documents
