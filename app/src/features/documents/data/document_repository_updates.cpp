// DocumentRepository: small writes of a document's record (edits, restore, vault return,
// favourite, tags, workspace filing), the edit access check and the recently edited list.

#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/async/future_awaiter.h"
#include "features/documents/data/collaborator_entry.h"
#include "features/documents/data/document_collaborator_access.h"
#include "features/documents/data/document_repository_support.h"
#include "features/documents/data/document_repository_versions_support.h"

namespace quorvel::documents {

using versions_support::describe;
using versions_support::flagOf;
using versions_support::textOf;
using repository_support::fieldPath;

namespace {

// The whole-record update of a cloud form: every top-level field by name.
cloud::FieldUpdates updatesOf(const cloud::CloudMap& record) {
    cloud::FieldUpdates updates;
    updates.reserve(record.size());
    for (const auto& [name, value] : record) {
        updates.emplace_back(fieldPath(name), value);
    }
    return updates;
}

// A deletion time stored as a time stamp or as date-time text; anything else is none.
std::optional<DocumentDateTime> deletionTimeOf(const cloud::CloudMap& data) {
    const cloud::CloudValue* value = versions_support::fieldOf(data, "deletedAt");
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* stamp = value->tryAs<cloud::CloudTimestamp>()) {
        return stamp->toTimePoint();
    }
    if (const auto* text = value->tryAs<std::string>()) {
        return parseDocumentDateTime(*text);
    }
    return std::nullopt;
}

std::int64_t wholeDaysBetween(DocumentDateTime from, DocumentDateTime to) {
    return std::chrono::duration_cast<std::chrono::hours>(to - from).count() / 24;
}

}  // namespace

Task<void> DocumentRepository::updateRecord(std::string documentId, cloud::FieldUpdates updates) {
    Future<void> written =
        services_.database.update(documentsRef().doc(documentId), std::move(updates)).timeoutOrFail(kRecordWriteTimeout);
    co_await written;
}

// ---- Saving an edited document ----------------------------------------------------------------

Future<RepositoryResult<Document>> DocumentRepository::updateDocument(Document document) {
    return updateDocumentTask(std::move(document)).start(services_.scheduler);
}

Task<RepositoryResult<Document>> DocumentRepository::updateDocumentTask(Document document) {
    std::exception_ptr failure;
    try {
        const std::string userId = currentUserId().value_or("");
        Future<void> ready = ensureKeysReady(userId);
        co_await ready;
        document.updatedAt = services_.clock.now();
        Future<bool> probe = isOffline();
        const bool offline = co_await probe;
        if (offline) {
            Future<void> cached = services_.offlineCache.updateCachedDocumentMetadata(document);
            co_await cached;
            try {
                Future<void> written = services_.database
                                           .update(documentsRef().doc(document.id),
                                                   updatesOf(document.toFirestore(services_.sealer)))
                                           .timeoutOrFail(kOfflineEditWriteTimeout);
                co_await written;
            } catch (...) {
                services_.logger.warning("Offline document edit will sync later: " +
                                         describe(std::current_exception()));
            }
            co_return Ok(std::move(document));
        }
        cloud::FieldUpdates updates = updatesOf(withSealState(document.toFirestore(services_.sealer), userId));
        co_await updateRecord(document.id, std::move(updates));
        DocumentAccessLogOptions event{
            .orgId = orgIdOf(document),
            .details = cloud::CloudMap{{"documentType", std::string(documentTypeName(document.type))}}};
        Future<void> audited = recordAccessEvent(DocumentAccessAction::edit, document.id, std::move(event));
        co_await audited;
        Future<void> synced = syncSearchMemoryAndEmbeddings(document);
        co_await synced;
        Future<void> cached = services_.offlineCache.updateCachedDocumentMetadata(document);
        co_await cached;
        co_return Ok(std::move(document));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "update document"));
}

// ---- Restore and vault return ----------------------------------------------------------------

Future<RepositoryResult<void>> DocumentRepository::restoreDocument(std::string documentId) {
    return restoreDocumentTask(std::move(documentId)).start(services_.scheduler);
}

Task<RepositoryResult<void>> DocumentRepository::restoreDocumentTask(std::string documentId) {
    std::exception_ptr failure;
    try {
        Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(documentsRef().doc(documentId));
        const cloud::CloudDocumentSnapshot record = co_await read;
        if (!record.exists) {
            co_return Err(std::string(kDocumentNotFound));
        }
        // Only the trash fields matter here; sealed values are not opened.
        const Document document = Document::fromSharedFirestore(record, services_.sealer, services_.clock.now());
        if (document.isTrashExpired(services_.clock.now())) {
            co_return Err(std::string(kRecoveryWindowPassed));
        }
        cloud::FieldUpdates updates{{fieldPath("isDeleted"), false},
                                    {fieldPath("deletedAt"), cloud::FieldValue::deleteField()}};
        co_await updateRecord(documentId, std::move(updates));
        DocumentAccessLogOptions event{.orgId = orgIdOf(document)};
        Future<void> audited = recordAccessEvent(DocumentAccessAction::restore, documentId, std::move(event));
        co_await audited;
        co_return Ok();
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "restore document"));
}

Future<RepositoryResult<bool>> DocumentRepository::returnFromVault(std::string documentId) {
    return returnFromVaultTask(std::move(documentId)).start(services_.scheduler);
}

Task<RepositoryResult<bool>> DocumentRepository::returnFromVaultTask(std::string documentId) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    std::exception_ptr failure;
    try {
        Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(documentsRef().doc(documentId));
        const cloud::CloudDocumentSnapshot record = co_await read;
        if (!record.exists || record.data.empty()) {
            if (record.metadata.fromCache) {
                co_return Err(std::string(kLibraryUnreachable));
            }
            co_return Ok(false);
        }
        if (textOf(record.data, "userId") != userId) {
            co_return Ok(false);
        }
        cloud::FieldUpdates updates{{fieldPath("isInVault"), false}};
        if (flagOf(record.data, "isDeleted")) {
            const std::optional<DocumentDateTime> deletedAt = deletionTimeOf(record.data);
            if (deletedAt && wholeDaysBetween(*deletedAt, services_.clock.now()) > kVaultReturnTrashDays) {
                co_return Ok(false);
            }
            updates.emplace_back(fieldPath("isDeleted"), false);
            updates.emplace_back(fieldPath("deletedAt"), nullptr);
        }
        co_await updateRecord(documentId, std::move(updates));
        co_return Ok(true);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "return the document to your library"));
}

// ---- Flags, tags and workspaces ------------------------------------------------------------------

Future<RepositoryResult<void>> DocumentRepository::toggleFavorite(std::string documentId, bool isFavorite) {
    return toggleFavoriteTask(std::move(documentId), isFavorite).start(services_.scheduler);
}

Task<RepositoryResult<void>> DocumentRepository::toggleFavoriteTask(std::string documentId, bool isFavorite) {
    std::exception_ptr failure;
    try {
        cloud::FieldUpdates updates{{fieldPath("isFavorite"), isFavorite}};
        co_await updateRecord(documentId, std::move(updates));
        DocumentAccessLogOptions event{.details = cloud::CloudMap{{"isFavorite", isFavorite}}};
        Future<void> audited = recordAccessEvent(DocumentAccessAction::favorite, documentId, std::move(event));
        co_await audited;
        co_return Ok();
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "update favorite"));
}

Future<RepositoryResult<void>> DocumentRepository::updateTags(std::string documentId, std::vector<std::string> tags) {
    return updateTagsTask(std::move(documentId), std::move(tags)).start(services_.scheduler);
}

Task<RepositoryResult<void>> DocumentRepository::updateTagsTask(std::string documentId, std::vector<std::string> tags) {
    std::exception_ptr failure;
    try {
        const std::int64_t count = static_cast<std::int64_t>(tags.size());
        cloud::CloudArray stored(tags.begin(), tags.end());
        cloud::FieldUpdates updates{{fieldPath("tags"), std::move(stored)}};
        co_await updateRecord(documentId, std::move(updates));
        DocumentAccessLogOptions event{.details = cloud::CloudMap{{"field", "tags"}, {"tagCount", count}}};
        Future<void> audited = recordAccessEvent(DocumentAccessAction::edit, documentId, std::move(event));
        co_await audited;
        co_return Ok();
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "update tags"));
}

Future<RepositoryResult<void>> DocumentRepository::setWorkspaceFiling(std::string documentId, bool filed,
                                                                      std::string workspaceId) {
    return workspaceFilingTask(std::move(documentId), filed, std::move(workspaceId)).start(services_.scheduler);
}

Task<RepositoryResult<void>> DocumentRepository::workspaceFilingTask(std::string documentId, bool filed,
                                                                     std::string workspaceId) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    std::exception_ptr failure;
    try {
        Future<cloud::CloudDocumentSnapshot> read =
            services_.database.get(documentsRef().doc(documentId)).timeoutOrFail(kServerReadTimeout);
        const cloud::CloudDocumentSnapshot record = co_await read;
        if (!record.exists || record.data.empty()) {
            co_return Err(std::string(kNoLongerExists));
        }
        if (textOf(record.data, "userId") != userId) {
            co_return Err(std::string(kOnlyOwnerFiles));
        }
        const cloud::CloudValue* ids = versions_support::fieldOf(record.data, "workspaceIds");
        const auto* list = ids == nullptr ? nullptr : ids->tryAs<cloud::CloudArray>();
        const bool isFiled = list != nullptr && std::any_of(list->begin(), list->end(), [&](const cloud::CloudValue& id) {
                                 const std::string* text = id.tryAs<std::string>();
                                 return text != nullptr && *text == workspaceId;
                             });
        if (isFiled == filed) {
            co_return Ok();
        }
        cloud::CloudArray change{cloud::CloudValue(workspaceId)};
        cloud::FieldUpdates updates{
            {fieldPath("workspaceIds"),
             filed ? cloud::FieldValue::arrayUnion(change) : cloud::FieldValue::arrayRemove(change)}};
        co_await updateRecord(documentId, std::move(updates));
        co_return Ok();
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "share the document"));
}

// ---- Edit access -------------------------------------------------------------------------------

Future<RepositoryResult<DocumentRepository::DocumentEditAccess>> DocumentRepository::editAccessFor(
    std::string documentId) {
    return editAccessTask(std::move(documentId)).start(services_.scheduler);
}

Task<RepositoryResult<DocumentRepository::DocumentEditAccess>> DocumentRepository::editAccessTask(
    std::string documentId) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    std::exception_ptr failure;
    try {
        Future<std::optional<CollaboratorEntry>> lookup = services_.collaborators.currentEntry(documentId);
        const std::optional<CollaboratorEntry> entry = co_await lookup;
        if (entry && entry->ownerUid != *userId) {
            co_return Ok(entry->role == CollaboratorRole::editor ? DocumentEditAccess::collaboratorEditor
                                                                 : DocumentEditAccess::collaboratorViewer);
        }
        Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(documentsRef().doc(documentId));
        const cloud::CloudDocumentSnapshot record = co_await read;
        const std::optional<std::string> owner = record.exists ? textOf(record.data, "userId") : std::nullopt;
        if (!owner || owner->empty()) {
            co_return Err(std::string(kNoLongerExists));
        }
        co_return Ok(*owner == *userId ? DocumentEditAccess::owner : DocumentEditAccess::collaboratorViewer);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "check your access"));
}

// ---- Recently edited ------------------------------------------------------------------------------

Stream<std::vector<Document>> DocumentRepository::watchRecentlyEdited() {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        auto signedOut = std::make_shared<StreamController<std::vector<Document>>>(services_.scheduler);
        Stream<std::vector<Document>> stream = signedOut->stream();
        // Posted, so that the caller's listener is attached when the list goes out.
        services_.scheduler.post([signedOut] {
            signedOut->add({});
            signedOut->close();
        });
        return stream;
    }
    const cloud::CloudQuery query = cloud::CloudQuery::collection(documentsRef())
                                        .where("userId", cloud::FilterOp::equal, cloud::CloudValue(*userId))
                                        .orderBy("updatedAt", cloud::Direction::descending)
                                        .limit(boundedLimit(kRecentlyEditedLimit));
    const DocumentContentSealer* sealer = &services_.sealer;
    const WallClock* clock = &services_.clock;
    AppLogger* logger = &services_.logger;
    return services_.database.querySnapshots(query, cloud::MetadataChanges::exclude)
        .map([sealer, clock, logger](const cloud::CloudQuerySnapshot& result) {
            std::vector<Document> documents;
            documents.reserve(result.documents.size());
            for (const cloud::CloudDocumentSnapshot& record : result.documents) {
                try {
                    Document document = Document::fromFirestore(record, *sealer, clock->now());
                    if (!document.isDeleted) {
                        documents.push_back(std::move(document));
                    }
                } catch (...) {
                    // One unreadable record must not empty the whole list.
                    logger->warning("Recently edited document not read: " + describe(std::current_exception()));
                }
            }
            return documents;
        });
}

}  // namespace quorvel::documents
