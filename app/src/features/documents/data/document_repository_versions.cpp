// DocumentRepository: saved versions of a document's file, reading and restoring them.

#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <set>
#include <span>
#include <stdexcept>
#include <utility>
#include <variant>

#include "cloud/auto_id.h"
#include "cloud/backend_failure.h"
#include "core/async/async_errors.h"
#include "core/async/future_awaiter.h"
#include "core/design_format/design_names.h"
#include "core/document_keys/document_keys_unavailable.h"
#include "features/documents/data/collaborator_access_result.h"
#include "features/documents/data/document_collaborator_access.h"
#include "features/documents/data/document_repository_support.h"
#include "features/documents/data/document_repository_versions_support.h"
#include "features/documents/data/document_storage_layout.h"
#include "features/documents/data/document_version.h"
#include "features/documents/data/document_version_history.h"
#include "features/documents/data/offline_file_io.h"
#include "features/documents/data/offline_local_time.h"
#include "features/documents/data/signed_in_user.h"
#include "shared/errors/cloud_refusals.h"
#include "shared/errors/user_message.h"

namespace quorvel::documents {

using versions_support::describe;
using versions_support::flagOf;
using versions_support::integerOf;
using versions_support::textOf;
using repository_support::fileChangeRefusal;
using repository_support::localIsoNow;
using repository_support::storageUnavailable;
using repository_support::wasCanceled;
using repository_support::fieldPath;
using repository_support::metadataFieldPath;

namespace {

// Characters of the per-save token that keeps two saves of one number in separate folders.
constexpr std::size_t kSaveTokenLength = 8;

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// The object of a stored address; an address without a host (a backend serving from the app's
// own origin) reads as one of the local download host.
std::optional<std::string> objectPathOfAddress(const std::string& address, std::string_view documentId,
                                               std::string_view owner) {
    std::optional<std::string> found = storageObjectPathInDocument(address, documentId, owner);
    if (!found && address.starts_with("/v0/b/")) {
        found = storageObjectPathInDocument("http://localhost" + address, documentId, owner);
    }
    return found;
}

}  // namespace

DocumentRepository::VersionState& DocumentRepository::versionState() {
    if (!versionState_) {
        versionState_ = std::make_shared<VersionState>();
    }
    return *versionState_;
}

VersionHistoryService& DocumentRepository::versionHistory() {
    VersionState& state = versionState();
    if (!state.history) {
        state.history = std::make_unique<VersionHistoryService>(services_.scheduler, services_.clock,
                                                                services_.database, services_.auth);
    }
    return *state.history;
}

void DocumentRepository::setVersionServices(VersionServices services) {
    versionState().services = std::move(services);
    RepositoryTextReindexHooks hooks;
    hooks.reindexFlagged = [this](const std::vector<cloud::CloudDocumentSnapshot>& records, const std::string& userId) {
        reindexFlaggedText(userId, records);
    };
    hooks.scheduleReindex = [this](const std::string& documentId) { scheduleTextReindex({documentId}); };
    setTextReindexHooks(std::move(hooks));
}

Future<RepositoryResult<Document>> DocumentRepository::saveDocumentVersion(std::vector<std::uint8_t> bytes,
                                                                           std::string changeDescription,
                                                                           std::string documentId,
                                                                           std::int64_t expectedVersion,
                                                                           std::string fileName) {
    return saveDocumentVersion(std::move(bytes), std::move(changeDescription), std::move(documentId), expectedVersion,
                               std::move(fileName), VersionSaveOptions{});
}

// ---- Saving -------------------------------------------------------------------------------------

Future<RepositoryResult<Document>> DocumentRepository::saveDocumentVersion(std::vector<std::uint8_t> bytes,
                                                                           std::string changeDescription,
                                                                           std::string documentId,
                                                                           std::int64_t expectedVersion,
                                                                           std::string fileName,
                                                                           VersionSaveOptions options) {
    return saveVersionTask(std::move(bytes), std::move(changeDescription), std::move(documentId), expectedVersion,
                           std::move(fileName), std::move(options))
        .start(services_.scheduler);
}

Task<RepositoryResult<Document>> DocumentRepository::saveVersionTask(std::vector<std::uint8_t> bytes,
                                                                     std::string changeDescription,
                                                                     std::string documentId,
                                                                     std::int64_t expectedVersion,
                                                                     std::string fileName,
                                                                     VersionSaveOptions options) {
    if (cloudFeaturesBlockedNow()) {
        co_return Err(cloudManagedByOrganizationMessage());
    }
    std::optional<cloud::AuthUser> saver = signedInUser(services_.auth);
    if (!saver) {
        co_return Err(std::string(kNotAuthenticated));
    }
    if (bytes.empty()) {
        co_return Err(std::string(kNothingToSave));
    }

    std::optional<cloud::CloudDocumentSnapshot> record;
    std::exception_ptr readError;
    try {
        Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(documentsRef().doc(documentId));
        record = co_await read;
    } catch (...) {
        readError = std::current_exception();
    }

    const bool hasPreview = options.previewPdf && !options.previewPdf->empty();
    const bool noRecord = !record || !record->exists;
    if (!hasPreview && (noRecord || textOf(record->data, "status") == std::optional<std::string>("localOnly"))) {
        std::optional<Document> copy = co_await localOnlyCopyOf(documentId, saver->uid);
        if (copy) {
            co_return co_await saveLocalOnlyVersionOnDevice(std::move(*copy), std::move(bytes),
                                                            std::move(changeDescription),
                                                            std::move(options.plainText));
        }
    }
    if (readError) {
        co_return Err(friendlyOperationError(readError, "save the document"));
    }
    const std::optional<std::string> owner = textOf(record->data, "userId");
    if (!record->exists || !owner || owner->empty()) {
        co_return Err(std::string(kNoLongerExists));
    }
    co_return co_await saveCloudVersionTask(std::move(*record), std::move(bytes), std::move(changeDescription),
                                            expectedVersion, std::move(fileName), std::move(options),
                                            std::move(*saver));
}

Task<RepositoryResult<Document>> DocumentRepository::saveCloudVersionTask(
    cloud::CloudDocumentSnapshot record, std::vector<std::uint8_t> bytes, std::string changeDescription,
    std::int64_t expectedVersion, std::string fileName, VersionSaveOptions options, cloud::AuthUser saver) {
    const std::string documentId(record.reference.id());
    const std::string owner = textOf(record.data, "userId").value_or("");
    const bool collaborator = owner != saver.uid;

    if (collaborator) {
        std::optional<std::string> refusal = co_await editorAccessRefusal(documentId);
        if (refusal) {
            co_return Err(std::move(*refusal));
        }
    }
    if (const auto refusal = fileChangeRefusal(record.data, saver.uid)) {
        co_return Err(std::string(*refusal));
    }
    Document base;
    try {
        base = collaborator ? Document::fromSharedFirestore(record, services_.sealer, services_.clock.now())
                            : documentFromRecord(record);
    } catch (...) {
        co_return Err(userMessageFor(std::current_exception()));
    }
    if (base.version != expectedVersion) {
        throw DocumentVersionConflict(documentId, expectedVersion, base.version);
    }

    // Upload the file of the new version into a folder of its own.
    const std::int64_t newVersion = expectedVersion + 1;
    const std::string extension = lowerAscii(fileExtensionOf(fileName));
    cloud::SystemRandomSource random;
    const std::string folder = documentStorageFolder(owner, documentId) + "/versions/" +
                               version_chain::entryIdFor(newVersion) + "-" +
                               cloud::autoId(random).substr(0, kSaveTokenLength);
    const std::string filePath = folder + "/document" + extension;
    const std::int64_t byteCount = static_cast<std::int64_t>(bytes.size());
    const std::string contentHash = sha256Hex(bytes);
    cloud::SettableMetadata fileMetadata{std::string(contentTypeForExtension(extension)),
                                         {{std::string(kUploadedByMetadataKey), saver.uid}}};
    cloud::StoragePort* storage = services_.storage;
    std::string downloadAddress;
    std::exception_ptr uploadError;
    bool unfinished = false;
    bool stored = false;
    try {
        if (storage == nullptr) {
            std::rethrow_exception(storageUnavailable());
        }
        Future<cloud::StorageMetadata> uploaded =
            storage->putBytes(filePath, std::move(bytes), std::move(fileMetadata)).result().timeoutOrFail(kUploadTimeout);
        co_await uploaded;
        stored = true;
        Future<std::string> address = storage->downloadUrl(filePath).timeoutOrFail(kDownloadAddressTimeout);
        downloadAddress = co_await address;
    } catch (...) {
        uploadError = std::current_exception();
        unfinished = wasCanceled(uploadError);
    }
    if (uploadError && stored) {
        // Stored but without an address: nothing will point at it.
        co_await dropOrphan(filePath, std::nullopt);
    }
    if (unfinished) {
        co_return Err(std::string(kVersionUploadUnfinished));
    }
    if (uploadError) {
        co_return Err(friendlyOperationError(uploadError, "upload the new version"));
    }

    std::optional<std::string> previewPath;
    if (options.previewPdf && !options.previewPdf->empty()) {
        previewPath = folder + "/" + std::string(kDesignPreviewObjectName);
        std::exception_ptr previewError;
        try {
            Future<cloud::StorageMetadata> uploaded =
                storage
                    ->putBytes(*previewPath, std::move(*options.previewPdf),
                               cloud::SettableMetadata{std::string(kPdfContentType),
                                                       {{std::string(kUploadedByMetadataKey), saver.uid}}})
                    .result()
                    .timeoutOrFail(kUploadTimeout);
            co_await uploaded;
        } catch (...) {
            previewError = std::current_exception();
            if (wasCanceled(previewError)) {
                previewError = std::make_exception_ptr(std::runtime_error(std::string(kPreviewUploadUnfinished)));
            }
        }
        if (previewError) {
            co_await dropOrphan(filePath, previewPath);
            co_return Err(friendlyOperationError(previewError, "upload the preview"));
        }
    }

    // The record update.
    const WallClock::TimePoint savedAt = services_.clock.now();
    const cloud::CloudTimestamp savedStamp = cloud::CloudTimestamp::fromTimePoint(savedAt);
    const std::string replacedAt = localIsoNow(savedAt);
    const bool withText = !collaborator && options.plainText.has_value();
    cloud::CloudValue sealedText;
    bool textSealed = false;
    if (withText) {
        if (creation_.ensureKeysReady) {
            try {
                Future<bool> ready = creation_.ensureKeysReady(saver.uid);
                co_await ready;
            } catch (...) {
                // The key check below decides.
            }
        }
        if (!services_.sealer.hasKey()) {
            co_await dropOrphan(filePath, previewPath);
            throw DocumentKeysUnavailable();
        }
        sealedText = services_.sealer.seal(*options.plainText);
        textSealed = creation_.keysLoaded ? creation_.keysLoaded(saver.uid) : services_.sealer.hasKey();
    }
    const cloud::CloudValue saverName =
        saver.displayName ? cloud::CloudValue(*saver.displayName) : cloud::CloudValue(nullptr);
    cloud::FieldUpdates updates{
        {fieldPath("pdfPath"), downloadAddress},
        {fieldPath("storagePath"), filePath},
        {fieldPath("fileSize"), byteCount},
        {fieldPath("integrityHash"), contentHash},
        {fieldPath("lastVerifiedAt"), savedStamp},
        {fieldPath("updatedAt"), savedStamp},
        {fieldPath("version"), newVersion},
        {metadataFieldPath("fileReplacedAt"), replacedAt},
        {metadataFieldPath("fileReplacedReason"), changeDescription},
        {fieldPath("lastEditedBy"), saver.uid},
        {fieldPath("lastEditedByName"), saverName},
    };
    if (collaborator) {
        for (const char* field : {"rawText", "aiSummary", "aiExplanation"}) {
            updates.emplace_back(fieldPath(field), nullptr);
        }
        updates.emplace_back(fieldPath("textNeedsReindex"), true);
    } else if (withText) {
        updates.emplace_back(fieldPath("rawText"), sealedText);
        updates.emplace_back(fieldPath("textSealed"), textSealed);
        updates.emplace_back(fieldPath("aiSummary"), nullptr);
        updates.emplace_back(fieldPath("aiExplanation"), nullptr);
        updates.emplace_back(fieldPath("textNeedsReindex"), false);
    }
    cloud::CloudMap versionRecord{
        {"documentId", documentId},
        {"versionNumber", newVersion},
        {"savedAt", cloud::FieldValue::serverTimestamp()},
        {"savedBy", saver.uid},
        {"savedByName", saverName},
        {"changeDescription", changeDescription},
        {"fileUrl", downloadAddress},
        {"fileSize", byteCount},
        {"contentSha256", contentHash},
        {"chainScheme", std::string(version_chain::kScheme)},
    };

    const cloud::DocumentReference documentRef = documentsRef().doc(documentId);
    const cloud::DocumentReference versionRef =
        VersionHistoryService::versionsCol(documentId).doc(version_chain::entryIdFor(newVersion));
    const std::string saverId = saver.uid;
    cloud::TransactionBody body = [documentRef, versionRef, updates, versionRecord, documentId, expectedVersion,
                                   newVersion, contentHash, saverId](std::shared_ptr<cloud::Transaction> transaction) {
        return transaction->get(documentRef).then([=](const cloud::CloudDocumentSnapshot& current) {
            const std::int64_t found = current.exists ? integerOf(current.data, "version").value_or(0) : 0;
            if (!current.exists || found != expectedVersion) {
                throw DocumentVersionConflict(documentId, expectedVersion, found);
            }
            const std::string previousHead = textOf(current.data, "integrityChainHead").value_or("");
            const std::string link =
                version_chain::linkHash(contentHash, documentId, previousHead, saverId, newVersion);
            cloud::FieldUpdates chained = updates;
            chained.emplace_back(fieldPath("integrityChainHead"), link);
            chained.emplace_back(fieldPath("integrityChainVersion"), newVersion);
            transaction->update(documentRef, std::move(chained));
            cloud::CloudMap entry = versionRecord;
            entry["prevChainHash"] = previousHead;
            entry["chainHash"] = link;
            transaction->set(versionRef, std::move(entry));
        });
    };
    std::exception_ptr commitError;
    try {
        Future<void> committed = services_.database.runTransaction(std::move(body)).timeoutOrFail(kRecordWriteTimeout);
        co_await committed;
    } catch (...) {
        commitError = std::current_exception();
    }
    if (commitError) {
        co_await dropOrphan(filePath, previewPath);
        try {
            std::rethrow_exception(commitError);
        } catch (const DocumentVersionConflict&) {
            throw;
        } catch (...) {
        }
        co_return Err(friendlyOperationError(commitError, "save the document"));
    }

    Document saved = std::move(base);
    saved.updatedAt = savedAt;
    saved.lastVerifiedAt = savedAt;
    saved.pdfPath = downloadAddress;
    saved.storagePath = filePath;
    saved.fileSize = byteCount;
    saved.integrityHash = contentHash;
    saved.version = newVersion;
    DocumentMap metadata = saved.metadata.value_or(DocumentMap{});
    metadata["fileReplacedAt"] = replacedAt;
    metadata["fileReplacedReason"] = changeDescription;
    saved.metadata = std::move(metadata);
    if (collaborator) {
        saved.rawText.reset();
    } else if (withText) {
        saved.rawText = options.plainText;
    }
    if (collaborator || withText) {
        saved.aiSummary.reset();
        saved.aiExplanation.reset();
    }

    if (!collaborator) {
        try {
            Future<void> cached = services_.offlineCache.updateCachedDocumentMetadata(saved);
            co_await cached;
        } catch (...) {
            services_.logger.warning("Cached metadata not refreshed after version save: " +
                                     describe(std::current_exception()));
        }
        try {
            Future<void> pruned = versionHistory().pruneOldVersions(documentId);
            co_await pruned;
        } catch (...) {
            services_.logger.warning("Version history not pruned after save: " + describe(std::current_exception()));
        }
        if (withText) {
            Future<void> synced = syncSearchMemoryAndEmbeddings(saved);
            co_await synced;
        }
    } else {
        try {
            Future<void> audited = recordAccessEvent(DocumentAccessAction::edit, documentId,
                                                     {.orgId = orgIdOf(saved)})
                                       .timeoutOrFail(kCollaboratorAuditTimeout);
            co_await audited;
        } catch (...) {
            services_.logger.warning("Collaborator edit audit deferred for " + documentId + ": " +
                                     describe(std::current_exception()));
        }
    }
    co_return Ok(std::move(saved));
}

Task<void> DocumentRepository::dropOrphan(std::string filePath, std::optional<std::string> previewPath) {
    cloud::StoragePort* storage = services_.storage;
    if (storage == nullptr) {
        co_return;
    }
    std::vector<std::string> paths{std::move(filePath)};
    if (previewPath) {
        paths.push_back(std::move(*previewPath));
    }
    for (const std::string& objectPath : paths) {
        try {
            Future<void> removed = storage->remove(objectPath).timeoutOrFail(kStorageStepTimeout);
            co_await removed;
        } catch (...) {
            services_.logger.warning("Orphaned version object not removed: " + describe(std::current_exception()));
        }
    }
}

// ---- The device copy of a local-only document -------------------------------------------------

Task<std::optional<Document>> DocumentRepository::localOnlyCopyOf(std::string documentId, std::string userId) {
    try {
        Future<std::optional<Document>> read = services_.offlineCache.getCachedDocument(documentId);
        std::optional<Document> cached = co_await read;
        if (cached && cached->status == DocumentStatus::localOnly && cached->userId == userId) {
            co_return cached;
        }
    } catch (...) {
        services_.logger.warning("Device copy of " + documentId + " not read: " + describe(std::current_exception()));
    }
    co_return std::nullopt;
}

Task<RepositoryResult<Document>> DocumentRepository::saveLocalOnlyVersionOnDevice(
    Document cached, std::vector<std::uint8_t> bytes, std::string changeDescription,
    std::optional<std::string> plainText) {
    if (const auto refusal = fileChangeRefusal(cached)) {
        co_return Err(std::string(*refusal));
    }
    OfflineDocumentCache& cache = services_.offlineCache;
    const std::int64_t byteCount = static_cast<std::int64_t>(bytes.size());
    const std::string contentHash = sha256Hex(bytes);
    bool replaced = false;
    try {
        Future<bool> kept = cache.keepOriginal(cached.id);
        const bool keptOriginal = co_await kept;
        if (keptOriginal) {
            Future<bool> written = cache.replaceCachedPdf(cached.id, std::move(bytes));
            replaced = co_await written;
        }
    } catch (...) {
        replaced = false;
    }
    if (!replaced) {
        co_return Err(std::string(kDeviceEditNotSaved));
    }
    const WallClock::TimePoint now = services_.clock.now();
    Document updated = std::move(cached);
    updated.updatedAt = now;
    updated.lastVerifiedAt = now;
    updated.fileSize = byteCount;
    updated.integrityHash = contentHash;
    DocumentMap metadata = updated.metadata.value_or(DocumentMap{});
    metadata["lastEditedAt"] = localIsoNow(now);
    metadata["lastEditReason"] = changeDescription;
    updated.metadata = std::move(metadata);
    if (plainText) {
        updated.rawText = std::move(plainText);
        updated.aiSummary.reset();
        updated.aiExplanation.reset();
    }
    std::exception_ptr storeError;
    try {
        Future<void> stored = cache.updateCachedDocumentMetadata(updated);
        co_await stored;
    } catch (...) {
        storeError = std::current_exception();
    }
    if (storeError) {
        co_return Err(replacedButNotRecorded(storeError, false));
    }
    co_return Ok(std::move(updated));
}

std::string DocumentRepository::replacedButNotRecorded(const std::exception_ptr& error, bool replacedInLibrary) const {
    return std::string("The new file replaced ") +
           (replacedInLibrary ? "your library's storage, and its share links now serve it" : "the copy on this device") +
           ", but the document record could not be updated (" + friendlyOperationError(error, "update the document") +
           "). Save again to finish.";
}

// ---- Reading and restoring ----------------------------------------------------------------------

Task<RepositoryResult<DocumentRepository::VersionObject>> DocumentRepository::versionObjectPath(
    std::string documentId, std::int64_t versionNumber) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    std::vector<DocumentVersion> history;
    std::exception_ptr historyError;
    try {
        Future<std::vector<DocumentVersion>> read = versionHistory().getVersions(documentId);
        history = co_await read;
    } catch (...) {
        historyError = std::current_exception();
    }
    if (historyError) {
        co_return Err(friendlyOperationError(historyError, "read the version history"));
    }
    const auto version = std::find_if(history.begin(), history.end(), [versionNumber](const DocumentVersion& entry) {
        return entry.versionNumber == versionNumber;
    });
    if (version == history.end()) {
        co_return Err(std::string(kVersionNotInHistory));
    }
    std::string owner = *userId;
    try {
        Future<cloud::CloudDocumentSnapshot> read =
            services_.database.get(documentsRef().doc(documentId), cloud::GetSource::server)
                .timeoutOrFail(kServerReadTimeout);
        const cloud::CloudDocumentSnapshot record = co_await read;
        if (const auto stored = textOf(record.data, "userId"); stored && !stored->empty()) {
            owner = *stored;
        }
    } catch (...) {
        services_.logger.warning("Owner of " + documentId + " not read before restore: " +
                                 describe(std::current_exception()));
    }
    if (owner != *userId) {
        try {
            Future<CollaboratorAccessResult> refreshed = services_.collaborators.refreshForSave(documentId);
            co_await refreshed;
        } catch (...) {
            // Only refreshes the grant the storage rules read; the answer is not needed.
        }
    }
    const std::optional<std::string> objectPath =
        version->fileUrl ? objectPathOfAddress(*version->fileUrl, documentId, owner) : std::nullopt;
    if (!objectPath || objectPath->find("/versions/v") == std::string::npos) {
        co_return Err(std::string(kVersionWithoutFile));
    }
    co_return Ok(VersionObject{*objectPath, version->fileSize.value_or(0)});
}

Future<RepositoryResult<DocumentRepository::VersionBytes>> DocumentRepository::readVersionBytes(
    std::string documentId, std::int64_t versionNumber) {
    return readVersionBytesTask(std::move(documentId), versionNumber).start(services_.scheduler);
}

Task<RepositoryResult<DocumentRepository::VersionBytes>> DocumentRepository::readVersionBytesTask(
    std::string documentId, std::int64_t versionNumber) {
    RepositoryResult<VersionObject> found = co_await versionObjectPath(documentId, versionNumber);
    if (!found.ok()) {
        co_return Err(std::move(found).failure());
    }
    const VersionObject object = std::move(found).value();
    const std::int64_t cap = object.size > 0 ? object.size + kVersionDownloadSlack : kMaxVersionDownload;
    std::vector<std::uint8_t> bytes;
    std::exception_ptr downloadError;
    try {
        if (services_.storage == nullptr) {
            std::rethrow_exception(storageUnavailable());
        }
        Future<std::vector<std::uint8_t>> read =
            services_.storage->getBytes(object.path, cap).timeoutOrFail(kUploadTimeout);
        bytes = co_await read;
    } catch (...) {
        downloadError = std::current_exception();
    }
    if (downloadError) {
        co_return Err(friendlyOperationError(downloadError, "read that version"));
    }
    if (bytes.empty()) {
        co_return Err(std::string(kVersionUnreadable));
    }
    const std::size_t slash = object.path.rfind('/');
    co_return Ok(VersionBytes{std::move(bytes), object.path.substr(slash + 1)});
}

Future<RepositoryResult<Document>> DocumentRepository::restoreDocumentVersion(std::string documentId,
                                                                              std::int64_t expectedVersion,
                                                                              std::int64_t versionNumber) {
    return restoreTask(std::move(documentId), expectedVersion, versionNumber).start(services_.scheduler);
}

Task<RepositoryResult<Document>> DocumentRepository::restoreTask(std::string documentId, std::int64_t expectedVersion,
                                                                 std::int64_t versionNumber) {
    RepositoryResult<VersionBytes> read = co_await readVersionBytesTask(documentId, versionNumber);
    if (!read.ok()) {
        co_return Err(std::move(read).failure());
    }
    VersionBytes version = std::move(read).value();
    VersionSaveOptions options;
    if (design_format::isDesignFileName(version.fileName)) {
        std::exception_ptr previewError;
        try {
            RepositoryResult<VersionObject> object = co_await versionObjectPath(documentId, versionNumber);
            if (!object.ok()) {
                throw std::runtime_error(object.failure());
            }
            const std::string& objectPath = object.value().path;
            const std::string previewPath =
                objectPath.substr(0, objectPath.rfind('/') + 1) + std::string(kDesignPreviewObjectName);
            if (services_.storage == nullptr) {
                std::rethrow_exception(storageUnavailable());
            }
            Future<std::vector<std::uint8_t>> preview =
                services_.storage->getBytes(previewPath, kMaxPreviewDownload).timeoutOrFail(kUploadTimeout);
            options.previewPdf = co_await preview;
        } catch (...) {
            previewError = std::current_exception();
        }
        if (previewError) {
            options.previewPdf.reset();
            services_.logger.warning("No preview restored with version " + std::to_string(versionNumber) + ": " +
                                     describe(previewError));
        }
    }
    co_return co_await saveVersionTask(std::move(version.bytes), "Restored version " + std::to_string(versionNumber),
                                       std::move(documentId), expectedVersion, std::move(version.fileName),
                                       std::move(options));
}

Future<std::optional<DocumentRepository::LatestVersionInfo>> DocumentRepository::latestVersionInfo(
    std::string documentId) {
    return latestVersionInfoTask(std::move(documentId)).start(services_.scheduler);
}

Task<std::optional<DocumentRepository::LatestVersionInfo>> DocumentRepository::latestVersionInfoTask(
    std::string documentId) {
    try {
        Future<cloud::CloudDocumentSnapshot> read =
            services_.database.get(documentsRef().doc(documentId), cloud::GetSource::server)
                .timeoutOrFail(kServerReadTimeout);
        const cloud::CloudDocumentSnapshot record = co_await read;
        if (!record.exists || record.data.empty()) {
            co_return std::nullopt;
        }
        LatestVersionInfo info;
        if (const auto name = textOf(record.data, "lastEditedByName")) {
            std::string trimmed = versions_support::trimmed(*name);
            if (!trimmed.empty()) {
                info.savedByName = std::move(trimmed);
            }
        }
        info.version = integerOf(record.data, "version").value_or(0);
        co_return info;
    } catch (...) {
        services_.logger.warning("Latest version of " + documentId + " not read: " + describe(std::current_exception()));
    }
    co_return std::nullopt;
}

}  // namespace quorvel::documents
