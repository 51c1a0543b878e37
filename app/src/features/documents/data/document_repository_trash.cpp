// DocumentRepository: the trash, and deleting documents for good through the server.

#include "features/documents/data/document_repository.h"

#include <stdexcept>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud/write_batch.h"
#include "core/async/async_errors.h"
#include "core/async/future_awaiter.h"
#include "core/async/when_all.h"
#include "features/documents/data/document_repository_support.h"
#include "features/documents/data/document_repository_versions_support.h"
#include "features/documents/data/signed_in_user.h"
#include "features/documents/data/trash_hold_message.h"
#include "features/documents/data/trash_permanent_delete_result.h"
#include "features/documents/data/trash_purge_outcome.h"
#include "features/documents/domain/document_server_state.h"

namespace quorvel::documents {

using versions_support::describe;
using repository_support::fieldPath;

namespace {

constexpr std::string_view kUserIdField = "userId";
constexpr std::string_view kIsDeletedField = "isDeleted";
constexpr std::string_view kDeletedAtField = "deletedAt";
constexpr std::string_view kTitleField = "title";
constexpr std::string_view kUntitled = "This document";

constexpr std::string_view kDeleteWords = "delete document";
constexpr std::string_view kBulkDeleteWords = "delete documents";
constexpr std::string_view kCleanupWords = "clean up expired trash";
constexpr std::string_view kEmptyTrashWords = "empty trash";
constexpr std::string_view kPermanentDeleteWords = "permanently delete document";

constexpr std::chrono::seconds kTrashKeptSpan{DocumentRepository::kTrashKeptDays * 24 * 60 * 60};

std::optional<std::string> titleOf(const cloud::CloudDocumentSnapshot& record) {
    const auto found = record.data.find(std::string(kTitleField));
    const std::string* title = found == record.data.end() ? nullptr : found->second.tryAs<std::string>();
    return title == nullptr ? std::nullopt : std::optional<std::string>(*title);
}

std::optional<std::string> databaseCodeOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::DatabaseFailure& failure) {
        return failure.code();
    } catch (...) {
        return std::nullopt;
    }
}

bool isTimeout(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::exception_ptr recordMissing() {
    return std::make_exception_ptr(cloud::DatabaseFailure(std::string(cloud::codes::kNotFound), "No such document"));
}

std::optional<TrashNotDeletedReason> reasonFor(const PermanentDeleteResult& result) {
    if (result.status == PermanentDeleteStatus::failed) {
        return TrashNotDeletedReason::failed;
    }
    const std::string reason = result.reason.value_or("");
    if (reason == "personal_hold" || reason == "organization_hold") {
        return TrashNotDeletedReason::legalHold;
    }
    return reason == "retention" ? TrashNotDeletedReason::retention : TrashNotDeletedReason::refused;
}

}  // namespace

void DocumentRepository::setTrashServices(TrashServices services) {
    trash_ = std::move(services);
}

std::optional<std::string> DocumentRepository::legalHoldMessage(const cloud::CloudDocumentSnapshot& record) const {
    if (!record.exists) {
        return std::nullopt;
    }
    const SystemLocalTimeZone systemZone;
    const LocalTimeZone& zone = trash_.timeZone != nullptr ? *trash_.timeZone : systemZone;
    return trashHoldMessage(record.data, services_.clock.now(), zone);
}

// ---- Into the trash -----------------------------------------------------------------------------

Future<RepositoryResult<void>> DocumentRepository::deleteDocument(std::string documentId) {
    return deleteDocumentTask(std::move(documentId)).start(services_.scheduler);
}

Task<RepositoryResult<void>> DocumentRepository::deleteDocumentTask(std::string documentId) {
    if (!currentUserId()) {
        co_return Err(std::string(kNotAuthenticated));
    }
    const cloud::DocumentReference reference = documentsRef().doc(documentId);
    std::optional<cloud::CloudDocumentSnapshot> record;
    std::optional<Document> document;
    std::optional<std::string> refusal;
    std::exception_ptr readError;
    try {
        Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(reference);
        record = co_await read;
        refusal = legalHoldMessage(*record);
        if (!refusal) {
            if (!record->exists) {
                std::rethrow_exception(recordMissing());
            }
            document = documentFromRecord(*record);
        }
    } catch (...) {
        readError = std::current_exception();
    }
    if (readError) {
        co_return Err(friendlyOperationError(readError, kDeleteWords));
    }
    if (refusal) {
        co_return Err(std::move(*refusal));
    }

    if (trash_.canDeleteDocument) {
        DeletionPolicyDecision decision;
        try {
            const SystemLocalTimeZone systemZone;
            const DocumentServerState state = DocumentServerState::fromData(
                &record->data.get(), trash_.timeZone != nullptr ? *trash_.timeZone : systemZone);
            Future<DeletionPolicyDecision> asked = trash_.canDeleteDocument(*document, state);
            decision = co_await asked;
        } catch (...) {
            co_return Err(friendlyOperationError(std::current_exception(), kDeleteWords));
        }
        if (!decision.allowed) {
            co_return Err(decision.message.value_or(std::string(kDeletionBlockedByPolicy)));
        }
    }

    try {
        Future<void> written =
            services_.database
                .update(reference, {{fieldPath(kIsDeletedField), cloud::CloudValue(true)},
                                    {fieldPath(kDeletedAtField),
                                     cloud::CloudValue(cloud::CloudTimestamp::fromTimePoint(services_.clock.now()))}})
                .timeoutOrFail(kRecordWriteTimeout);
        co_await written;
    } catch (...) {
        co_return Err(friendlyOperationError(std::current_exception(), kDeleteWords));
    }

    try {
        Future<void> event =
            recordAccessEvent(DocumentAccessAction::deleteDocument, documentId, {.orgId = orgIdOf(*document)});
        co_await event;
    } catch (...) {
        services_.logger.warning("Delete event of " + documentId + " not recorded: " +
                                 describe(std::current_exception()));
    }
    co_await removeSearchData(documentId);
    co_return Ok();
}

Future<RepositoryResult<int>> DocumentRepository::bulkDeleteDocuments(std::vector<std::string> documentIds) {
    return bulkDeleteTask(std::move(documentIds)).start(services_.scheduler);
}

Task<RepositoryResult<int>> DocumentRepository::bulkDeleteTask(std::vector<std::string> documentIds) {
    if (!currentUserId()) {
        co_return Err(std::string(kNotAuthenticated));
    }
    std::vector<cloud::CloudDocumentSnapshot> records;
    try {
        std::vector<Future<cloud::CloudDocumentSnapshot>> reads;
        reads.reserve(documentIds.size());
        for (const std::string& id : documentIds) {
            reads.push_back(getDocWithCacheFallback(documentsRef().doc(id)));
        }
        Future<std::vector<cloud::CloudDocumentSnapshot>> all = whenAll(services_.scheduler, std::move(reads));
        records = co_await all;
    } catch (...) {
        co_return Err(friendlyOperationError(std::current_exception(), kBulkDeleteWords));
    }
    std::size_t held = 0;
    for (const cloud::CloudDocumentSnapshot& record : records) {
        if (legalHoldMessage(record)) {
            ++held;
        }
    }
    if (held > 0) {
        co_return Err("Cannot delete " + std::to_string(held) + " document(s) because legal hold is active");
    }

    // A batch takes at most 500 writes: larger selections go in several, one after the other.
    // Should a later one fail, the earlier ones stay in the trash (restorable as usual).
    try {
        for (std::size_t start = 0; start < documentIds.size(); start += cloud::WriteBatch::kMaxWrites) {
            const std::size_t end = std::min(documentIds.size(), start + cloud::WriteBatch::kMaxWrites);
            cloud::WriteBatch batch;
            for (std::size_t i = start; i < end; ++i) {
                batch.update(documentsRef().doc(documentIds[i]),
                             {{fieldPath(kIsDeletedField), cloud::CloudValue(true)},
                              {fieldPath(kDeletedAtField), cloud::FieldValue::serverTimestamp()}});
            }
            Future<void> committed = services_.database.commit(std::move(batch)).timeoutOrFail(kRecordWriteTimeout);
            co_await committed;
        }
    } catch (...) {
        co_return Err(friendlyOperationError(std::current_exception(), kBulkDeleteWords));
    }

    for (const std::string& id : documentIds) {
        try {
            Future<void> event = recordAccessEvent(DocumentAccessAction::deleteDocument, id,
                                                   {.details = cloud::CloudMap{{"bulk", cloud::CloudValue(true)}}});
            co_await event;
        } catch (...) {
            services_.logger.warning("Delete event of " + id + " not recorded: " + describe(std::current_exception()));
        }
    }
    co_return Ok(static_cast<int>(documentIds.size()));
}

// ---- For good -----------------------------------------------------------------------------------

Future<RepositoryResult<int>> DocumentRepository::cleanupExpiredTrash() {
    return cleanupExpiredTrashTask().start(services_.scheduler);
}

Task<RepositoryResult<int>> DocumentRepository::cleanupExpiredTrashTask() {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    const cloud::CloudTimestamp cutoff = cloud::CloudTimestamp::fromTimePoint(services_.clock.now() - kTrashKeptSpan);
    const cloud::CloudQuery query =
        cloud::CloudQuery::collection(documentsRef())
            .where(kUserIdField, cloud::FilterOp::equal, cloud::CloudValue(*userId))
            .where(kIsDeletedField, cloud::FilterOp::equal, cloud::CloudValue(true))
            .where(kDeletedAtField, cloud::FilterOp::lessThanOrEqual, cloud::CloudValue(cutoff));
    std::vector<cloud::CloudDocumentSnapshot> records;
    try {
        Future<cloud::CloudQuerySnapshot> read = getQueryWithCacheFallback(query);
        cloud::CloudQuerySnapshot result = co_await read;
        records = std::move(result.documents);
    } catch (...) {
        co_return Err(friendlyOperationError(std::current_exception(), kCleanupWords));
    }
    co_return co_await permanentlyDeleteMany(std::move(records));
}

Task<RepositoryResult<int>> DocumentRepository::permanentlyDeleteMany(
    std::vector<cloud::CloudDocumentSnapshot> records) {
    const TrashPurgeOutcome outcome = co_await purgeMany(std::move(records), std::string(kCleanupWords));
    if (outcome.deletedCount == 0 && outcome.error) {
        co_return Err(*outcome.error);
    }
    if (outcome.deletedCount == 0 && outcome.failedCount > 0) {
        co_return Err(std::string(kTrashNotDeletedTryAgain));
    }
    co_return Ok(outcome.deletedCount);
}

Future<TrashPurgeOutcome> DocumentRepository::emptyTrashWithOutcome() {
    return emptyTrashTask().start(services_.scheduler);
}

Task<TrashPurgeOutcome> DocumentRepository::emptyTrashTask() {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return TrashPurgeOutcome{.error = std::string(kNotAuthenticated)};
    }
    std::optional<std::string> failure;
    try {
        const cloud::CloudQuery query =
            cloud::CloudQuery::collection(documentsRef())
                .where(kUserIdField, cloud::FilterOp::equal, cloud::CloudValue(*userId))
                .where(kIsDeletedField, cloud::FilterOp::equal, cloud::CloudValue(true));
        Future<cloud::CloudQuerySnapshot> read = getQueryWithCacheFallback(query);
        cloud::CloudQuerySnapshot result = co_await read;
        co_return co_await purgeMany(std::move(result.documents), std::string(kEmptyTrashWords));
    } catch (...) {
        failure = friendlyOperationError(std::current_exception(), kEmptyTrashWords);
    }
    co_return TrashPurgeOutcome{.error = std::move(failure)};
}

Task<TrashPurgeOutcome> DocumentRepository::purgeMany(std::vector<cloud::CloudDocumentSnapshot> records,
                                                      std::string actionWords) {
    TrashPurgeOutcome outcome;
    std::vector<std::string> kept;
    for (const cloud::CloudDocumentSnapshot& record : records) {
        if (legalHoldMessage(record)) {
            outcome.reason = TrashNotDeletedReason::legalHold;
        } else {
            kept.emplace_back(record.reference.id());
        }
    }

    int handled = 0;
    for (std::size_t start = 0; start < kept.size(); start += kPermanentDeleteSliceSize) {
        const std::size_t end = std::min(kept.size(), start + kPermanentDeleteSliceSize);
        std::vector<std::string> slice(kept.begin() + static_cast<std::ptrdiff_t>(start),
                                       kept.begin() + static_cast<std::ptrdiff_t>(end));
        PermanentDeleteAnswers answers;
        std::exception_ptr callError;
        try {
            answers = co_await callPermanentDelete(slice);
        } catch (...) {
            callError = std::current_exception();
        }
        if (callError) {
            outcome.error = friendlyOperationError(callError, actionWords);
            if (outcome.deletedCount > 0) {
                services_.logger.warning("Could not " + actionWords + " past " + std::to_string(outcome.deletedCount) +
                                             " document(s)",
                                         describe(callError));
            }
            break;
        }
        for (const std::string& id : slice) {
            const auto found = answers.find(id);
            if (found == answers.end()) {
                continue;
            }
            const PermanentDeleteResult& result = found->second;
            if (result.status == PermanentDeleteStatus::deleted || result.status == PermanentDeleteStatus::notFound) {
                co_await removeLocalCopies(id);
                ++handled;
                if (result.status == PermanentDeleteStatus::deleted) {
                    ++outcome.deletedCount;
                }
                continue;
            }
            if (!outcome.reason) {
                outcome.reason = reasonFor(result);
            }
            const std::string status(permanentDeleteStatusName(result.status));
            services_.logger.warning("Not deleted forever: " + id + " (" + status +
                                     (result.reason ? ", " + *result.reason : std::string()) + ")");
            if (result.status == PermanentDeleteStatus::failed) {
                ++outcome.failedCount;
            }
        }
    }
    outcome.notDeletedCount = static_cast<int>(records.size()) - handled;
    co_return outcome;
}

Task<DocumentRepository::PermanentDeleteAnswers> DocumentRepository::callPermanentDelete(
    std::vector<std::string> documentIds) {
    if (services_.functions == nullptr) {
        throw cloud::CallableFailure(std::string(cloud::codes::kUnavailable), "Server functions are not available here");
    }
    Future<nlohmann::json> called =
        services_.functions->call(std::string(kPermanentDeleteFunction), nlohmann::json{{"documentIds", documentIds}},
                                  kPermanentDeleteTimeout);
    const nlohmann::json answer = co_await called;
    co_return PermanentDeleteResult::parse(answer);
}

Task<void> DocumentRepository::removeSearchData(std::string documentId) {
    if (trash_.removeSearchEntry) {
        try {
            Future<void> removed = trash_.removeSearchEntry(documentId);
            co_await removed;
        } catch (...) {
            services_.logger.warning("Search entry of " + documentId + " not removed after delete: " +
                                     describe(std::current_exception()));
        }
    }
    if (trash_.removeEmbeddings) {
        try {
            Future<void> removed = trash_.removeEmbeddings(documentId);
            co_await removed;
        } catch (...) {
            services_.logger.warning("Embedding of " + documentId + " not removed after delete: " +
                                     describe(std::current_exception()));
        }
    }
}

Task<void> DocumentRepository::removeLocalCopies(std::string documentId) {
    try {
        Future<void> removed = services_.offlineCache.removeFromCache(documentId);
        co_await removed;
    } catch (...) {
        services_.logger.warning("Offline copy of " + documentId + " not removed after delete: " +
                                 describe(std::current_exception()));
    }
    co_await removeSearchData(documentId);
    announceLocalCopiesRemoved(documentId);
}

Future<RepositoryResult<void>> DocumentRepository::permanentlyDeleteDocument(std::string documentId) {
    return permanentlyDeleteTask(std::move(documentId)).start(services_.scheduler);
}

Task<RepositoryResult<void>> DocumentRepository::permanentlyDeleteTask(std::string documentId) {
    const std::optional<cloud::AuthUser> user = signedInUser(services_.auth);
    if (!user) {
        co_return Err(std::string(kNotAuthenticated));
    }
    // A guest keeps nothing in the cloud.
    if (user->isAnonymous) {
        co_await removeLocalCopies(documentId);
        co_return Ok();
    }

    const cloud::DocumentReference reference = documentsRef().doc(documentId);
    std::optional<cloud::CloudDocumentSnapshot> record;
    std::optional<std::string> cachedTitle;
    std::exception_ptr serverError;
    try {
        Future<cloud::CloudDocumentSnapshot> read =
            services_.database.get(reference, cloud::GetSource::server).timeoutOrFail(kServerReadTimeout);
        record = co_await read;
    } catch (...) {
        serverError = std::current_exception();
    }
    if (serverError) {
        const std::optional<std::string> code = databaseCodeOf(serverError);
        if (code == cloud::codes::kPermissionDenied) {
            // Refused for a record this device may hold alone (never uploaded, or deleted elsewhere).
            std::optional<Document> cached;
            try {
                Future<std::optional<Document>> cachedRead = services_.offlineCache.getCachedDocument(documentId);
                cached = co_await cachedRead;
            } catch (...) {
                cached.reset();
            }
            if (!cached || cached->status == DocumentStatus::localOnly) {
                co_await removeLocalCopies(documentId);
                co_return Ok();
            }
            cachedTitle = cached->title;
        } else if (code || isTimeout(serverError)) {
            try {
                Future<cloud::CloudDocumentSnapshot> read =
                    services_.database.get(reference, cloud::GetSource::cache).timeoutOrFail(kCacheReadTimeout);
                record = co_await read;
            } catch (...) {
                co_return Err(friendlyOperationError(std::current_exception(), kPermanentDeleteWords));
            }
        } else {
            co_return Err(friendlyOperationError(serverError, kPermanentDeleteWords));
        }
    }

    if (record) {
        if (std::optional<std::string> refusal = legalHoldMessage(*record)) {
            co_return Err(std::move(*refusal));
        }
        if (!record->exists) {
            co_await removeLocalCopies(documentId);
            co_return Ok();
        }
    }
    std::optional<std::string> title = record ? titleOf(*record) : std::nullopt;
    if (!title) {
        title = cachedTitle;
    }

    PermanentDeleteAnswers answers;
    try {
        std::vector<std::string> one{documentId};
        answers = co_await callPermanentDelete(std::move(one));
    } catch (...) {
        co_return Err(friendlyOperationError(std::current_exception(), kPermanentDeleteWords));
    }
    const auto found = answers.find(documentId);
    if (found == answers.end()) {
        co_return Err(std::string(kDeletionNotConfirmed));
    }
    if (found->second.status == PermanentDeleteStatus::deleted ||
        found->second.status == PermanentDeleteStatus::notFound) {
        co_await removeLocalCopies(documentId);
        co_return Ok();
    }
    co_return Err(PermanentDeleteResult::messageFor(found->second, title.value_or(std::string(kUntitled))));
}

// ---- The trash list -----------------------------------------------------------------------------

Stream<std::vector<Document>> DocumentRepository::watchTrash() {
    auto out = std::make_shared<StreamController<std::vector<Document>>>(services_.scheduler);
    Stream<std::vector<Document>> stream = out->stream();
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        // Posted, so that the caller's listener is attached when the list goes out.
        services_.scheduler.post([out] {
            out->add({});
            out->close();
        });
        return stream;
    }
    const cloud::CloudQuery query = cloud::CloudQuery::collection(documentsRef())
                                        .where(kUserIdField, cloud::FilterOp::equal, cloud::CloudValue(*userId))
                                        .where(kIsDeletedField, cloud::FilterOp::equal, cloud::CloudValue(true))
                                        .orderBy(kDeletedAtField, cloud::Direction::descending)
                                        .limit(boundedLimit(kTrashListLimit));
    // The query runs while someone listens: the first result after the listener left stops it.
    struct Watch {
        std::shared_ptr<StreamController<std::vector<Document>>> out;
        Subscription upstream;
        bool delivered = false;
    };
    auto watch = std::make_shared<Watch>();
    watch->out = out;
    const DocumentContentSealer* sealer = &services_.sealer;
    const WallClock* clock = &services_.clock;
    AppLogger* logger = &services_.logger;
    watch->upstream = services_.database.querySnapshots(query, cloud::MetadataChanges::exclude)
                          .listen(
                              [watch, sealer, clock, logger](const cloud::CloudQuerySnapshot& result) {
                                  if (watch->out->isClosed()) {
                                      return;
                                  }
                                  if (watch->delivered && !watch->out->hasListeners()) {
                                      watch->out->close();
                                      watch->upstream.cancel();
                                      return;
                                  }
                                  std::vector<Document> documents;
                                  documents.reserve(result.documents.size());
                                  for (const cloud::CloudDocumentSnapshot& record : result.documents) {
                                      try {
                                          documents.push_back(Document::fromFirestore(record, *sealer, clock->now()));
                                      } catch (...) {
                                          logger->warning("Trashed document not read: " +
                                                          describe(std::current_exception()));
                                      }
                                  }
                                  watch->delivered = true;
                                  watch->out->add(std::move(documents));
                              },
                              [watch, logger](std::exception_ptr error) {
                                  logger->warning("watchTrash error (likely offline): " + describe(error));
                                  if (!watch->out->isClosed()) {
                                      watch->out->add({});
                                      watch->out->close();
                                  }
                                  watch->upstream.detach();
                              },
                              [watch] {
                                  watch->out->close();
                                  watch->upstream.detach();
                              });
    return stream;
}

}  // namespace quorvel::documents
