// DocumentRepository: the local document sync, which brings a local-only document's record and
// files to the cloud.

#include "features/documents/data/document_repository.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "cloud/backend_failure.h"
#include "core/async/async_errors.h"
#include "core/async/future_awaiter.h"
#include "core/design_format/design_names.h"
#include "features/documents/data/document_storage_layout.h"
#include "features/documents/data/signed_in_user.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kPermissionDenied = "permission-denied";

bool fileExists(const std::optional<std::string>& path) {
    if (!path || path->empty()) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(*path), error);
}

bool isPermissionDenied(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::DatabaseFailure& failure) {
        return failure.code() == kPermissionDenied;
    } catch (...) {
        return false;
    }
}

}  // namespace

Stream<std::string> DocumentRepository::localCopiesRemoved() const {
    if (creation_.localCopiesRemoved != nullptr) {
        return creation_.localCopiesRemoved->stream();
    }
    StreamController<std::string> ended(services_.scheduler);
    Stream<std::string> stream = ended.stream();
    ended.close();
    return stream;
}

void DocumentRepository::announceLocalCopiesRemoved(const std::string& documentId) {
    if (creation_.localCopiesRemoved != nullptr && !creation_.localCopiesRemoved->isClosed()) {
        creation_.localCopiesRemoved->add(documentId);
    }
}

Future<bool> DocumentRepository::uploadLocalDocument(std::string documentId) {
    return syncLocalDocument(std::move(documentId)).then([](LocalSyncOutcome outcome) {
        return outcome == LocalSyncOutcome::synced;
    });
}

Future<DocumentRepository::LocalSyncOutcome> DocumentRepository::syncLocalDocument(std::string documentId) {
    return syncTask(std::move(documentId)).start(services_.scheduler);
}

Task<DocumentRepository::LocalSyncOutcome> DocumentRepository::syncTask(std::string documentId) {
    const std::optional<cloud::AuthUser> user = signedInUser(services_.auth);
    if (cloudFeaturesBlockedNow() || !user || user->isAnonymous) {
        co_return LocalSyncOutcome::retryLater;
    }
    try {
        Future<LocalSyncOutcome> outcome = syncGuardedTask(std::move(documentId), user->uid).start(services_.scheduler);
        const LocalSyncOutcome result = co_await outcome;
        co_return result;
    } catch (...) {
        // Every error leaves the upload queued for a later attempt.
    }
    co_return LocalSyncOutcome::retryLater;
}

Task<DocumentRepository::CloudRecordRead> DocumentRepository::readCloudRecordForSync(std::string documentId) {
    const cloud::DocumentReference reference = documentsRef().doc(documentId);
    std::optional<cloud::CloudDocumentSnapshot> record;
    bool readCache = false;
    try {
        Future<cloud::CloudDocumentSnapshot> read =
            services_.database.get(reference, cloud::GetSource::server).timeoutOrFail(kServerReadTimeout);
        record = co_await read;
    } catch (const cloud::DatabaseFailure& failure) {
        if (failure.code() == kPermissionDenied) {
            co_return CloudRecordRead{CloudRecordState::absent, std::nullopt};
        }
        readCache = true;
    } catch (const TimeoutException&) {
        readCache = true;
    } catch (...) {
        co_return CloudRecordRead{};
    }
    if (readCache) {
        try {
            Future<cloud::CloudDocumentSnapshot> read =
                services_.database.get(reference, cloud::GetSource::cache).timeoutOrFail(kCacheReadTimeout);
            record = co_await read;
        } catch (...) {
            co_return CloudRecordRead{};
        }
    }
    if (!record || !record->exists) {
        co_return CloudRecordRead{CloudRecordState::absent, std::nullopt};
    }
    try {
        co_return CloudRecordRead{CloudRecordState::exists, documentFromRecord(*record)};
    } catch (...) {
        co_return CloudRecordRead{CloudRecordState::exists, std::nullopt};
    }
}

Task<bool> DocumentRepository::rulesAnswerNormally(std::string userId) {
    try {
        const cloud::CloudQuery query = cloud::CloudQuery::collection(documentsRef())
                                            .where("userId", cloud::FilterOp::equal, cloud::CloudValue(userId))
                                            .limit(1);
        Future<cloud::CloudQuerySnapshot> read =
            services_.database.getQuery(query, cloud::GetSource::server).timeoutOrFail(kServerReadTimeout);
        co_await read;
        co_return true;
    } catch (...) {
        co_return false;
    }
}

Task<std::string> DocumentRepository::uploadAndAddress(std::string documentId, std::string objectPath,
                                                       std::filesystem::path file, cloud::SettableMetadata metadata) {
    cloud::StoragePort& storage = *services_.storage;
    const cloud::StorageTask upload = storage.putFile(objectPath, file, std::move(metadata));
    Subscription progress;
    if (creation_.uploadProgress) {
        auto report = creation_.uploadProgress;
        progress = upload.progress().listen(
            [report, documentId, objectPath](const cloud::TaskSnapshot& step) {
                try {
                    report(documentId, objectPath, step.bytesTransferred, step.totalBytes);
                } catch (...) {
                    // A listener's fault never fails the upload.
                }
            },
            [](const std::exception_ptr&) {}, [] {});
    }
    Future<cloud::StorageMetadata> stored = upload.result().timeoutOrFail(kUploadTimeout);
    try {
        co_await stored;
    } catch (const TimeoutException&) {
        upload.cancel();
        throw;
    }
    Future<std::string> address = storage.downloadUrl(objectPath).timeoutOrFail(kDownloadAddressTimeout);
    std::string url = co_await address;
    co_return url;
}

Task<DocumentRepository::LocalSyncOutcome> DocumentRepository::syncGuardedTask(std::string documentId,
                                                                               std::string userId) {
    Future<CloudRecordRead> readCloud = readCloudRecordForSync(documentId).start(services_.scheduler);
    const CloudRecordRead cloudRecord = co_await readCloud;

    std::optional<Document> cached;
    try {
        Future<std::optional<Document>> readCached = services_.offlineCache.getCachedDocument(documentId);
        cached = co_await readCached;
    } catch (...) {
        cached.reset();
    }

    std::optional<Document> document = cloudRecord.document;
    if (!document || (document->status == DocumentStatus::localOnly && cached)) {
        document = cached ? cached : document;
    }
    if (!document) {
        co_return cloudRecord.state == CloudRecordState::absent ? LocalSyncOutcome::nothingToSync
                                                                : LocalSyncOutcome::retryLater;
    }
    if (document->userId != userId) {
        co_return LocalSyncOutcome::retryLater;
    }
    if (document->status != DocumentStatus::localOnly) {
        co_return LocalSyncOutcome::synced;
    }
    if (services_.storage == nullptr) {
        co_return LocalSyncOutcome::retryLater;
    }

    const cloud::DocumentReference reference = documentsRef().doc(documentId);
    if (cloudRecord.state == CloudRecordState::absent) {
        Future<void> keysReady = ensureKeysReady(userId);
        co_await keysReady;
        std::exception_ptr writeFailure;
        try {
            Future<void> written =
                services_.database.set(reference, withSealState(document->toFirestore(services_.sealer), userId))
                    .timeoutOrFail(kRecordWriteTimeout);
            co_await written;
        } catch (...) {
            writeFailure = std::current_exception();
        }
        if (writeFailure) {
            if (!isPermissionDenied(writeFailure)) {
                co_return LocalSyncOutcome::retryLater;
            }
            Future<bool> probe = rulesAnswerNormally(userId).start(services_.scheduler);
            const bool answered = co_await probe;
            if (!answered) {
                co_return LocalSyncOutcome::retryLater;
            }
            services_.logger.warning("Document " + documentId +
                                     " was deleted from the account on another device; it stays on this device and "
                                     "is no longer synced");
            if (cached) {
                Document marked = *cached;
                DocumentMap metadata = marked.metadata.value_or(DocumentMap{});
                metadata[std::string(kCloudSyncRefusedKey)] = std::string(kDeletedOnAnotherDevice);
                marked.metadata = std::move(metadata);
                try {
                    Future<void> updated = services_.offlineCache.updateCachedDocumentMetadata(std::move(marked));
                    co_await updated;
                } catch (...) {
                    // The outcome stands; the marker is only a hint for the screens.
                }
            }
            co_return LocalSyncOutcome::refused;
        }
    }

    // Page images, in their positions; missing files keep no address.
    std::vector<std::string> imageAddresses;
    for (std::size_t position = 0; position < document->imagePaths.size(); ++position) {
        const std::string& path = document->imagePaths[position];
        if (!fileExists(path)) {
            continue;
        }
        const std::string extension = fileExtensionOf(path);
        cloud::SettableMetadata metadata;
        metadata.contentType = std::string(contentTypeForExtension(extension));
        Future<std::string> uploaded =
            uploadAndAddress(documentId, pageImageObjectPath(userId, documentId, position, extension), path,
                             std::move(metadata))
                .start(services_.scheduler);
        std::string address = co_await uploaded;
        imageAddresses.push_back(std::move(address));
    }

    std::optional<std::string> primaryAddress;
    if (document->pdfPath) {
        const std::string& path = *document->pdfPath;
        if (fileExists(path)) {
            const std::string extension = fileExtensionOf(path);
            cloud::SettableMetadata metadata;
            metadata.contentType = std::string(contentTypeForExtension(extension));
            Future<std::string> uploaded =
                uploadAndAddress(documentId, primaryFileObjectPath(userId, documentId, extension), path,
                                 std::move(metadata))
                    .start(services_.scheduler);
            primaryAddress = co_await uploaded;
        }
        const std::string preview = design_format::designLocalPreviewPath(path);
        if (design_format::isDesignMimeType(document->mimeType) && fileExists(preview)) {
            cloud::SettableMetadata metadata;
            metadata.contentType = std::string(kPdfContentType);
            metadata.customMetadata[std::string(kUploadedByMetadataKey)] = userId;
            bool previewStored = false;
            try {
                const cloud::StorageTask upload =
                    services_.storage->putFile(designPreviewObjectPath(userId, documentId), preview, metadata);
                Future<cloud::StorageMetadata> stored = upload.result().timeoutOrFail(kUploadTimeout);
                co_await stored;
                previewStored = true;
            } catch (...) {
                previewStored = false;
            }
            if (!previewStored) {
                co_return LocalSyncOutcome::retryLater;
            }
        }
        if (!primaryAddress && imageAddresses.empty()) {
            co_return LocalSyncOutcome::retryLater;
        }
    } else if (imageAddresses.empty()) {
        co_return LocalSyncOutcome::retryLater;
    }

    const std::string storagePath = documentStorageFolder(userId, documentId);
    cloud::FieldUpdates updates;
    updates.emplace_back(cloud::FieldPath({"status"}), cloud::CloudValue(std::string("completed")));
    updates.emplace_back(cloud::FieldPath({"storagePath"}), cloud::CloudValue(storagePath));
    updates.emplace_back(cloud::FieldPath({"updatedAt"}),
                         cloud::CloudValue(cloud::CloudTimestamp::fromTimePoint(services_.clock.now())));
    if (primaryAddress) {
        updates.emplace_back(cloud::FieldPath({"pdfPath"}), cloud::CloudValue(*primaryAddress));
    }
    if (!imageAddresses.empty()) {
        cloud::CloudArray images;
        for (const std::string& address : imageAddresses) {
            images.emplace_back(address);
        }
        updates.emplace_back(cloud::FieldPath({"imagePaths"}), cloud::CloudValue(std::move(images)));
    }
    Future<void> updated = services_.database.update(reference, std::move(updates)).timeoutOrFail(kRecordWriteTimeout);
    co_await updated;

    Document completed = *document;
    completed.status = DocumentStatus::completed;
    completed.updatedAt = services_.clock.now();
    completed.storagePath = storagePath;
    if (primaryAddress) {
        completed.pdfPath = primaryAddress;
    }
    if (!imageAddresses.empty()) {
        completed.imagePaths = imageAddresses;
    }
    try {
        Future<void> recached = services_.offlineCache.updateCachedDocumentMetadata(std::move(completed));
        co_await recached;
    } catch (...) {
        // The cloud record is complete; the device copy catches up on its next refresh.
    }
    co_return LocalSyncOutcome::synced;
}

}  // namespace quorvel::documents
