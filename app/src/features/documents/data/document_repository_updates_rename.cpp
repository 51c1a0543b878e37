// DocumentRepository: renaming one document and moving many into a folder.

#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/write_batch.h"
#include "core/async/async_errors.h"
#include "core/async/future_awaiter.h"
#include "features/documents/data/document_repository_support.h"
#include "features/documents/data/document_repository_versions_support.h"
#include "features/documents/domain/document_rename_failure.h"
#include "features/documents/domain/document_title_rules.h"

namespace quorvel::documents {

using versions_support::describe;
using versions_support::flagOf;
using versions_support::textOf;

namespace {

using RenameResult = DocumentRepository::RenameResult;

RenameResult renameFailure(DocumentRenameFailureKind kind, std::optional<std::string> message = std::nullopt) {
    return Err(DocumentRenameFailure{kind, std::move(message)});
}

RenameResult ruleFailure(const NormalizedTitle& normalized) {
    return renameFailure(normalized.failure.value_or(DocumentRenameFailureKind::empty));
}

std::optional<std::string> orgIdOfRecord(const cloud::CloudDocumentSnapshot& record) {
    const cloud::CloudValue* value = record.field(cloud::FieldPath({"metadata", "orgId"}));
    const std::string* text = value == nullptr ? nullptr : value->tryAs<std::string>();
    return text == nullptr ? std::nullopt : std::optional<std::string>(*text);
}

std::optional<std::string> databaseCodeOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::DatabaseFailure& failure) {
        return std::string(failure.code());
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// ---- Rename ----------------------------------------------------------------------------------------

Future<DocumentRepository::RenameResult> DocumentRepository::renameDocument(std::string documentId,
                                                                            std::string typedTitle) {
    return renameTask(std::move(documentId), std::move(typedTitle)).start(services_.scheduler);
}

Task<DocumentRepository::RenameResult> DocumentRepository::renameTask(std::string documentId, std::string typedTitle) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return renameFailure(DocumentRenameFailureKind::notSignedIn);
    }
    // The rules alone first, so that an empty or too long title fails before any network use.
    const NormalizedTitle plain = DocumentTitleRules::normalize(typedTitle);
    if (!plain.ok()) {
        co_return ruleFailure(plain);
    }

    std::exception_ptr failure;
    std::string title;
    std::optional<cloud::CloudDocumentSnapshot> record;
    try {
        Future<bool> probe = isOffline();
        const bool offline = co_await probe;
        if (offline) {
            co_return renameFailure(DocumentRenameFailureKind::offline);
        }
        Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(documentsRef().doc(documentId));
        record = co_await read;
        if (!record->exists || record->data.empty()) {
            co_return renameFailure(DocumentRenameFailureKind::notFound);
        }
        if (textOf(record->data, "userId") != userId) {
            co_return renameFailure(DocumentRenameFailureKind::notOwner);
        }
        if (flagOf(record->data, "isDeleted")) {
            co_return renameFailure(DocumentRenameFailureKind::inTrash);
        }
        if (repository_support::metadataFlag(record->data, "immutableArchive")) {
            co_return renameFailure(DocumentRenameFailureKind::archived);
        }
        std::optional<std::string> extension = DocumentTitleRules::extensionOf(textOf(record->data, "storagePath"));
        if (!extension) {
            extension = DocumentTitleRules::extensionOf(textOf(record->data, "pdfPath"));
        }
        const NormalizedTitle cleaned = DocumentTitleRules::normalize(
            typedTitle, extension ? std::optional<std::string_view>(*extension) : std::nullopt);
        if (!cleaned.ok()) {
            co_return ruleFailure(cleaned);
        }
        title = *cleaned.title;
        if (textOf(record->data, "title") == title) {
            co_return Ok(std::move(title));
        }
    } catch (...) {
        failure = std::current_exception();
    }

    const WallClock::TimePoint now = services_.clock.now();
    if (!failure) {
        try {
            cloud::FieldUpdates updates{{cloud::FieldPath({"title"}), title},
                                        {cloud::FieldPath({"updatedAt"}), cloud::CloudTimestamp::fromTimePoint(now)}};
            co_await updateRecord(documentId, std::move(updates));
        } catch (const TimeoutException&) {
            co_return renameFailure(DocumentRenameFailureKind::unconfirmed);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        const std::optional<std::string> code = databaseCodeOf(failure);
        if (code == "permission-denied") {
            co_return renameFailure(DocumentRenameFailureKind::notOwner);
        }
        if (code == "not-found") {
            co_return renameFailure(DocumentRenameFailureKind::notFound);
        }
        co_return renameFailure(DocumentRenameFailureKind::failed, friendlyOperationError(failure, "rename document"));
    }

    try {
        Future<std::optional<Document>> read = services_.offlineCache.getCachedDocument(documentId);
        std::optional<Document> cached = co_await read;
        if (cached) {
            cached->title = title;
            cached->updatedAt = now;
            Future<void> stored = services_.offlineCache.updateCachedDocumentMetadata(std::move(*cached));
            co_await stored;
        }
    } catch (...) {
        services_.logger.warning("Rename: offline copy not updated for " + documentId + ": " +
                                 describe(std::current_exception()));
    }
    try {
        DocumentAccessLogOptions options{.details = cloud::CloudMap{{"field", "title"}}};
        options.orgId = orgIdOfRecord(*record);
        Future<void> audited = recordAccessEvent(DocumentAccessAction::edit, documentId, std::move(options));
        co_await audited;
    } catch (...) {
        services_.logger.warning("Rename: access event not recorded for " + documentId + ": " +
                                 describe(std::current_exception()));
    }
    co_return Ok(std::move(title));
}

// ---- Move -----------------------------------------------------------------------------------------

Future<RepositoryResult<std::size_t>> DocumentRepository::bulkMoveToFolder(std::vector<std::string> documentIds,
                                                                           std::optional<std::string> folderId) {
    return bulkMoveTask(std::move(documentIds), std::move(folderId)).start(services_.scheduler);
}

Task<RepositoryResult<std::size_t>> DocumentRepository::bulkMoveTask(std::vector<std::string> documentIds,
                                                                     std::optional<std::string> folderId) {
    std::exception_ptr failure;
    try {
        // Device copies first, one after the other; local-only ones have no cloud record to move.
        std::vector<std::string> cloudIds;
        cloudIds.reserve(documentIds.size());
        for (const std::string& documentId : documentIds) {
            Future<std::optional<Document>> read = services_.offlineCache.getCachedDocument(documentId);
            std::optional<Document> cached = co_await read;
            const bool localOnly = cached && cached->status == DocumentStatus::localOnly;
            if (cached) {
                cached->folderId = folderId;
                Future<void> stored = services_.offlineCache.updateCachedDocumentMetadata(std::move(*cached));
                co_await stored;
            }
            if (!localOnly) {
                cloudIds.push_back(documentId);
            }
        }

        const cloud::CloudValue folderValue = folderId ? cloud::CloudValue(*folderId) : cloud::CloudValue(nullptr);
        for (std::size_t start = 0; start < cloudIds.size(); start += kMoveSliceSize) {
            const std::size_t end = std::min(cloudIds.size(), start + kMoveSliceSize);
            cloud::WriteBatch batch;
            for (std::size_t index = start; index < end; ++index) {
                cloud::FieldUpdates updates{{cloud::FieldPath({"folderId"}), folderValue}};
                batch.update(documentsRef().doc(cloudIds[index]), std::move(updates));
            }
            Future<void> committed = services_.database.commit(std::move(batch)).timeoutOrFail(kRecordWriteTimeout);
            co_await committed;
        }

        for (const std::string& documentId : documentIds) {
            DocumentAccessLogOptions event{.details = cloud::CloudMap{{"folderId", folderValue}, {"bulk", true}}};
            Future<void> audited = recordAccessEvent(DocumentAccessAction::move, documentId, std::move(event));
            co_await audited;
        }
        co_return Ok(documentIds.size());
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "move documents"));
}

}  // namespace quorvel::documents
