// DocumentRepository: rewriting a library PDF in place (a redaction, saved form entries). The new
// bytes go over the existing file object, so every link to it serves them at once.

#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <utility>

#include "cloud/backend_failure.h"
#include "core/async/future_awaiter.h"
#include "core/document_keys/document_keys_unavailable.h"
#include "features/documents/data/document_memory_fields.h"
#include "features/documents/data/document_memory_service.h"
#include "features/documents/data/document_repository_create_support.h"
#include "features/documents/data/document_repository_support.h"
#include "features/documents/data/document_repository_versions_support.h"
#include "features/documents/data/document_storage_layout.h"
#include "features/documents/data/document_version.h"
#include "features/documents/data/document_version_history.h"
#include "features/documents/data/offline_local_time.h"
#include "shared/errors/user_message.h"

namespace quorvel::documents {

using versions_support::describe;
using versions_support::flagOf;
using versions_support::textOf;
using repository_support::fileChangeRefusal;
using repository_support::localIsoNow;
using repository_support::wasCanceled;
using repository_support::fieldPath;
using repository_support::metadataFieldPath;

namespace {

}  // namespace

Future<RepositoryResult<Document>> DocumentRepository::replacePdfFile(std::vector<std::uint8_t> bytes,
                                                                      std::string changeReason,
                                                                      std::string documentId,
                                                                      std::optional<std::string> plainText) {
    return replacePdfTask(std::move(bytes), std::move(changeReason), std::move(documentId), std::move(plainText))
        .start(services_.scheduler);
}

Task<RepositoryResult<Document>> DocumentRepository::replacePdfTask(std::vector<std::uint8_t> bytes,
                                                                    std::string changeReason, std::string documentId,
                                                                    std::optional<std::string> plainText) {
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    std::optional<cloud::CloudDocumentSnapshot> record;
    std::exception_ptr readError;
    try {
        Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(documentsRef().doc(documentId));
        record = co_await read;
    } catch (...) {
        readError = std::current_exception();
    }
    if (readError || !record || !record->exists || record->data.empty()) {
        std::optional<Document> copy = co_await localOnlyCopyOf(documentId, *userId);
        if (copy) {
            co_return co_await replaceLocalOnlyPdfOnDevice(std::move(*copy), std::move(bytes), std::move(changeReason),
                                                           std::move(plainText));
        }
        if (readError) {
            co_return Err(friendlyOperationError(readError, "replace the file"));
        }
        co_return Err(std::string(kNoLongerExists));
    }
    co_return co_await replaceCloudPdfTask(std::move(*record), std::move(bytes), std::move(changeReason),
                                           std::move(plainText), *userId);
}

Task<RepositoryResult<Document>> DocumentRepository::replaceCloudPdfTask(cloud::CloudDocumentSnapshot record,
                                                                         std::vector<std::uint8_t> bytes,
                                                                         std::string changeReason,
                                                                         std::optional<std::string> plainText,
                                                                         std::string userId) {
    const std::string documentId(record.reference.id());
    // Every refusal comes before anything is uploaded.
    if (textOf(record.data, "userId") != userId) {
        co_return Err(std::string(kOnlyOwnDocuments));
    }
    if (const auto refusal = fileChangeRefusal(record.data, userId)) {
        co_return Err(std::string(*refusal));
    }
    const cloud::CloudValue* storedPdf = versions_support::fieldOf(record.data, "pdfPath");
    const std::optional<std::string> objectPath =
        storedPdf == nullptr ? std::nullopt : storageObjectPathForDocumentFile(*storedPdf, documentId, userId);
    const bool localOnly = textOf(record.data, "status") == std::optional<std::string>("localOnly");
    if (!objectPath && !localOnly) {
        co_return Err(std::string(kFileNotInLibrary));
    }
    Future<void> keysReady = ensureKeysReady(userId);
    co_await keysReady;
    if (!services_.sealer.hasKey()) {
        throw DocumentKeysUnavailable();
    }
    Document base;
    try {
        base = documentFromRecord(record);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        services_.logger.warning("DocumentRepository.replacePdfFile failed: " + describe(error));
        co_return Err(userMessageFor(error));
    }

    std::exception_ptr failure;
    try {
        const std::int64_t byteCount = static_cast<std::int64_t>(bytes.size());
        const std::string contentHash = creation::sha256OfBytes(bytes);

        // The file object first: from here on the library serves the new bytes.
        std::optional<std::string> downloadAddress;
        if (objectPath) {
            cloud::StoragePort* storage = services_.storage;
            std::exception_ptr uploadError;
            try {
                if (storage == nullptr) {
                    throw cloud::StorageFailure("unavailable", "File storage is not available here");
                }
                Future<cloud::StorageMetadata> uploaded =
                    storage
                        ->putBytes(*objectPath, bytes,
                                   cloud::SettableMetadata{std::string(kPdfContentType),
                                                           {{std::string(kUploadedByMetadataKey), userId}}})
                        .result()
                        .timeoutOrFail(kUploadTimeout);
                co_await uploaded;
            } catch (...) {
                uploadError = std::current_exception();
            }
            if (uploadError && wasCanceled(uploadError)) {
                co_return Err(std::string(kReplacementUploadUnfinished));
            }
            if (uploadError) {
                std::rethrow_exception(uploadError);
            }
            std::exception_ptr addressError;
            try {
                Future<std::string> address = storage->downloadUrl(*objectPath).timeoutOrFail(kDownloadAddressTimeout);
                downloadAddress = co_await address;
            } catch (...) {
                addressError = std::current_exception();
            }
            if (addressError) {
                co_return Err(replacedButNotRecorded(addressError, true));
            }
        }

        // The new text and memory.
        const DocumentMemoryService& memoryService =
            creation_.memory != nullptr ? *creation_.memory : DocumentMemoryService::shared();
        const LocalTimeZone& zone = memoryService.zone();
        const DocumentMemoryRecord memory =
            memoryService.buildMemory(base.type, byteCount, base.mimeType.value_or(std::string(kPdfContentType)),
                                      plainText, base.title);
        const WallClock::TimePoint now = services_.clock.now();
        const cloud::CloudTimestamp nowStamp = cloud::CloudTimestamp::fromTimePoint(now);
        const std::string replacedAt = localIsoNow(now);
        bool textSealed = false;
        try {
            textSealed = creation_.keysLoaded ? creation_.keysLoaded(userId) : services_.sealer.hasKey();
        } catch (...) {
            textSealed = false;
        }

        cloud::FieldUpdates updates{
            {fieldPath("fileSize"), byteCount},
            {fieldPath("integrityHash"), contentHash},
            {fieldPath("lastVerifiedAt"), nowStamp},
            {fieldPath("updatedAt"), nowStamp},
            {fieldPath("rawText"), plainText ? services_.sealer.seal(*plainText) : cloud::CloudValue(nullptr)},
            {fieldPath("aiSummary"), nullptr},
            {fieldPath("aiExplanation"), nullptr},
            {fieldPath("memoryGraph"), cloud::FieldValue::deleteField()},
        };
        cloud::FieldUpdates memoryUpdates = sealedMemoryUpdates(memory, services_.sealer, zone);
        // The metadata entries, then the change stamp, then the index in the extracted data.
        const auto indexEntry = std::find_if(memoryUpdates.begin(), memoryUpdates.end(), [](const auto& update) {
            return !update.first.segments().empty() && update.first.segments().front() == "extractedData";
        });
        updates.insert(updates.end(), memoryUpdates.begin(), indexEntry);
        updates.emplace_back(metadataFieldPath("fileReplacedAt"), replacedAt);
        updates.emplace_back(metadataFieldPath("fileReplacedReason"), changeReason);
        updates.insert(updates.end(), indexEntry, memoryUpdates.end());
        updates.emplace_back(fieldPath("textSealed"), textSealed);
        if (downloadAddress) {
            updates.emplace_back(fieldPath("pdfPath"), *downloadAddress);
        }

        Document replaced = std::move(base);
        replaced.updatedAt = now;
        replaced.lastVerifiedAt = now;
        replaced.rawText = plainText;
        replaced.aiSummary.reset();
        replaced.aiExplanation.reset();
        if (downloadAddress) {
            replaced.pdfPath = downloadAddress;
        }
        replaced.fileSize = byteCount;
        replaced.integrityHash = contentHash;
        DocumentMap metadata = withMemoryMetadata(replaced.metadata.value_or(DocumentMap{}), memory, zone);
        metadata["fileReplacedAt"] = replacedAt;
        metadata["fileReplacedReason"] = changeReason;
        replaced.metadata = std::move(metadata);
        replaced.extractedData = withMemoryIndex(replaced.extractedData.value_or(DocumentMap{}), memory, zone);

        // The device copy, when there is one (or must be one).
        OfflineDocumentCache& cache = services_.offlineCache;
        bool keepCachedCopy = localOnly;
        if (!keepCachedCopy) {
            Future<bool> held = cache.isDocumentCached(documentId);
            keepCachedCopy = co_await held;
        }
        if (keepCachedCopy) {
            bool written = false;
            try {
                Future<bool> replacedCopy = cache.replaceCachedPdf(documentId, std::move(bytes));
                written = co_await replacedCopy;
            } catch (...) {
                written = false;
            }
            if (!written && localOnly) {
                co_return Err(std::string(kDeviceFileNotWritten));
            }
            if (!written) {
                // A stale copy must not stand in for the new file.
                Future<void> removed = cache.removeFromCache(documentId);
                co_await removed;
                keepCachedCopy = false;
            }
        }

        std::exception_ptr recordError;
        try {
            co_await updateRecord(documentId, std::move(updates));
        } catch (...) {
            recordError = std::current_exception();
        }
        if (recordError) {
            co_return Err(replacedButNotRecorded(recordError, downloadAddress.has_value()));
        }
        if (keepCachedCopy) {
            Future<void> stored = cache.updateCachedDocumentMetadata(replaced);
            co_await stored;
        }

        try {
            DocumentAccessLogOptions event{.orgId = orgIdOf(replaced),
                                           .details = cloud::CloudMap{{"field", "file"}, {"change", changeReason}}};
            Future<void> audited = recordAccessEvent(DocumentAccessAction::edit, documentId, std::move(event));
            co_await audited;
        } catch (...) {
            services_.logger.warning("Access audit for replaced file not recorded: " +
                                     describe(std::current_exception()));
        }
        try {
            Future<std::vector<DocumentVersion>> read = versionHistory().getVersions(documentId);
            const std::vector<DocumentVersion> history = co_await read;
            std::int64_t highest = 0;
            for (const DocumentVersion& entry : history) {
                highest = std::max(highest, entry.versionNumber);
            }
            Future<DocumentVersion> saved =
                versionHistory().saveVersion(changeReason, documentId, byteCount, replaced.pdfPath, highest + 1);
            co_await saved;
        } catch (...) {
            services_.logger.warning("Version entry for replaced file not recorded: " +
                                     describe(std::current_exception()));
        }
        Future<void> synced = syncSearchMemoryAndEmbeddings(replaced);
        co_await synced;
        co_return Ok(std::move(replaced));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Err(friendlyOperationError(failure, "replace the file"));
}

Task<RepositoryResult<Document>> DocumentRepository::replaceLocalOnlyPdfOnDevice(Document cached,
                                                                                 std::vector<std::uint8_t> bytes,
                                                                                 std::string changeReason,
                                                                                 std::optional<std::string> plainText) {
    if (const auto refusal = fileChangeRefusal(cached)) {
        co_return Err(std::string(*refusal));
    }
    OfflineDocumentCache& cache = services_.offlineCache;
    const std::int64_t byteCount = static_cast<std::int64_t>(bytes.size());
    const std::string contentHash = creation::sha256OfBytes(bytes);
    bool written = false;
    try {
        Future<bool> replaced = cache.replaceCachedPdf(cached.id, std::move(bytes));
        written = co_await replaced;
    } catch (...) {
        written = false;
    }
    if (!written) {
        co_return Err(std::string(kDeviceFileNotWritten));
    }
    const WallClock::TimePoint now = services_.clock.now();
    Document updated = std::move(cached);
    updated.updatedAt = now;
    updated.lastVerifiedAt = now;
    updated.rawText = std::move(plainText);
    updated.aiSummary.reset();
    updated.aiExplanation.reset();
    updated.fileSize = byteCount;
    updated.integrityHash = contentHash;
    DocumentMap metadata = updated.metadata.value_or(DocumentMap{});
    metadata["fileReplacedAt"] = localIsoNow(now);
    metadata["fileReplacedReason"] = changeReason;
    updated.metadata = std::move(metadata);
    // A failure here reaches the caller: the file changed but its record on the device did not.
    Future<void> stored = cache.updateCachedDocumentMetadata(updated);
    co_await stored;
    co_return Ok(std::move(updated));
}

}  // namespace quorvel::documents
