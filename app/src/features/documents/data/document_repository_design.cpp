// DocumentRepository: the pictures and the PDF preview of design documents.

#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "cloud/backend_failure.h"
#include "core/async/future_awaiter.h"
#include "core/design_format/design_names.h"
#include "features/documents/data/collaborator_access_result.h"
#include "features/documents/data/design_picture.h"
#include "features/documents/data/document_collaborator_access.h"
#include "features/documents/data/document_repository_support.h"
#include "features/documents/data/document_repository_versions_support.h"
#include "features/documents/data/document_storage_layout.h"
#include "shared/errors/cloud_refusals.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kObjectNotFound = "object-not-found";
constexpr std::string_view kSavePicturesWords = "save the pictures";

std::optional<std::string> storageCodeOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::StorageFailure& failure) {
        return failure.code();
    } catch (...) {
        return std::nullopt;
    }
}

const std::string* textField(const cloud::CloudMap& record, std::string_view name) {
    const auto found = record.find(std::string(name));
    return found == record.end() ? nullptr : found->second.tryAs<std::string>();
}

cloud::SettableMetadata uploadMetadata(std::string contentType, const std::string& userId) {
    return cloud::SettableMetadata{std::move(contentType), {{std::string(kUploadedByMetadataKey), userId}}};
}

}  // namespace

bool DocumentRepository::hasLegalHold(const cloud::CloudMap& record) {
    return repository_support::metadataFlag(record, "legalHold");
}

bool DocumentRepository::hasImmutableArchive(const cloud::CloudMap& record) {
    return repository_support::metadataFlag(record, "immutableArchive");
}

// ---- Pictures -------------------------------------------------------------------------------------

Future<RepositoryResult<void>> DocumentRepository::uploadDocumentAssets(DesignPictures pictures,
                                                                        std::string documentId,
                                                                        DesignAssetOptions options) {
    return uploadAssetsTask(std::move(pictures), std::move(documentId), options).start(services_.scheduler);
}

Future<RepositoryResult<void>> DocumentRepository::uploadDocumentAssets(DesignPictures pictures,
                                                                        std::string documentId) {
    return uploadDocumentAssets(std::move(pictures), std::move(documentId), DesignAssetOptions{});
}

Task<RepositoryResult<void>> DocumentRepository::uploadAssetsTask(DesignPictures pictures, std::string documentId,
                                                                  DesignAssetOptions options) {
    if (cloudFeaturesBlockedNow()) {
        co_return Err(cloudManagedByOrganizationMessage());
    }
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    if (pictures.size() > kMaxDesignPictures) {
        co_return Err(std::string(kTooManyDesignPictures));
    }
    for (const auto& [key, picture] : pictures) {
        if (std::optional<std::string> problem = designPictureProblem(key, picture.bytes, picture.contentType)) {
            co_return Err(std::move(*problem));
        }
    }
    if (pictures.empty()) {
        co_return Ok();
    }

    std::string owner;
    if (options.forNewDocument) {
        if (std::find(reservedDocumentIds_.begin(), reservedDocumentIds_.end(), documentId) ==
            reservedDocumentIds_.end()) {
            co_return Err(std::string(kIdNotReserved));
        }
        owner = *userId;
    } else {
        std::optional<cloud::CloudDocumentSnapshot> record;
        try {
            Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(documentsRef().doc(documentId));
            record = co_await read;
        } catch (...) {
            co_return Err(friendlyOperationError(std::current_exception(), kSavePicturesWords));
        }
        const std::string* recordOwner = record->exists ? textField(record->data, "userId") : nullptr;
        if (recordOwner == nullptr || recordOwner->empty()) {
            co_return Err(std::string(kNoLongerExists));
        }
        owner = *recordOwner;
        if (owner != *userId) {
            std::optional<std::string> refusal = co_await editorAccessRefusal(documentId);
            if (refusal) {
                co_return Err(std::move(*refusal));
            }
        }
        if (versions_support::flagOf(record->data, "isDeleted")) {
            co_return Err(std::string(kInTrash));
        }
        if (hasLegalHold(record->data) || hasImmutableArchive(record->data)) {
            co_return Err(std::string(kDesignHeldOrArchived));
        }
    }

    for (auto& [key, picture] : pictures) {
        RepositoryResult<void> stored = co_await storeDesignPicture(
            design_format::designAssetStoragePath(documentId, owner, key), std::move(picture), *userId,
            owner == *userId);
        if (!stored.ok()) {
            co_return stored;
        }
    }
    co_return Ok();
}

Task<RepositoryResult<void>> DocumentRepository::storeDesignPicture(std::string objectPath, DesignPicture picture,
                                                                    std::string userId, bool userIsOwner) {
    cloud::StoragePort* storage = services_.storage;
    if (storage == nullptr) {
        co_return Err(friendlyOperationError(repository_support::storageUnavailable(), kSavePicturesWords));
    }

    std::optional<cloud::StorageMetadata> existing;
    std::exception_ptr metadataError;
    try {
        Future<cloud::StorageMetadata> read = storage->getMetadata(objectPath).timeoutOrFail(kObjectMetadataTimeout);
        existing = co_await read;
    } catch (...) {
        metadataError = std::current_exception();
    }
    if (metadataError && storageCodeOf(metadataError) != std::optional<std::string>(kObjectNotFound)) {
        co_return Err(friendlyOperationError(metadataError, kSavePicturesWords));
    }
    if (existing) {
        if (existing->md5Hash == md5Base64(picture.bytes)) {
            co_return Ok();
        }
        // Content-addressed: different bytes under this name are a broken earlier upload.
        if (!userIsOwner) {
            co_return Err(std::string(kStoredPictureMismatch));
        }
        try {
            Future<void> removed = storage->remove(objectPath).timeoutOrFail(kObjectDeleteTimeout);
            co_await removed;
        } catch (...) {
            co_return Err(friendlyOperationError(std::current_exception(), kSavePicturesWords));
        }
    }

    try {
        Future<cloud::StorageMetadata> uploaded =
            storage
                ->putBytes(objectPath, std::move(picture.bytes), uploadMetadata(std::move(picture.contentType), userId))
                .result()
                .timeoutOrFail(kUploadTimeout);
        co_await uploaded;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (repository_support::wasCanceled(error)) {
            co_return Err(std::string(kPictureUploadUnfinished));
        }
        co_return Err(friendlyOperationError(error, kSavePicturesWords));
    }
    co_return Ok();
}

// ---- Preview --------------------------------------------------------------------------------------

Future<RepositoryResult<void>> DocumentRepository::attachDesignPreview(std::string documentId,
                                                                       std::vector<std::uint8_t> previewPdf) {
    return attachPreviewTask(std::move(documentId), std::move(previewPdf)).start(services_.scheduler);
}

Task<RepositoryResult<void>> DocumentRepository::attachPreviewTask(std::string documentId,
                                                                   std::vector<std::uint8_t> previewPdf) {
    if (cloudFeaturesBlockedNow()) {
        co_return Err(cloudManagedByOrganizationMessage());
    }
    const std::optional<std::string> userId = currentUserId();
    if (!userId) {
        co_return Err(std::string(kNotAuthenticated));
    }
    if (previewPdf.empty()) {
        co_return Err(std::string(kPreviewEmpty));
    }

    std::optional<cloud::CloudDocumentSnapshot> record;
    try {
        Future<cloud::CloudDocumentSnapshot> read = getDocWithCacheFallback(documentsRef().doc(documentId));
        record = co_await read;
    } catch (...) {
        co_return Err(friendlyOperationError(std::current_exception(), "store the preview"));
    }
    const std::string* owner = record->exists ? textField(record->data, "userId") : nullptr;
    if (owner == nullptr || *owner != *userId) {
        co_return Err(std::string(kNoLongerExists));
    }

    std::optional<std::string> filePath;
    for (const std::string_view field : {std::string_view("storagePath"), std::string_view("pdfPath")}) {
        const auto found = record->data.find(std::string(field));
        if (found != record->data.end()) {
            filePath = storageObjectPathForDocumentFile(found->second, documentId, *userId);
        }
        if (filePath) {
            break;
        }
    }
    if (!filePath) {
        co_return Err(std::string(kDesignNotStoredYet));
    }
    const std::string previewPath =
        filePath->substr(0, filePath->rfind('/')) + "/" + std::string(kDesignPreviewObjectName);

    cloud::StoragePort* storage = services_.storage;
    try {
        if (storage == nullptr) {
            std::rethrow_exception(repository_support::storageUnavailable());
        }
        Future<cloud::StorageMetadata> uploaded =
            storage->putBytes(previewPath, std::move(previewPdf), uploadMetadata(std::string(kPdfContentType), *userId))
                .result()
                .timeoutOrFail(kUploadTimeout);
        co_await uploaded;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (repository_support::wasCanceled(error)) {
            co_return Err(std::string(kPreviewUploadUnfinished));
        }
        co_return Err(friendlyOperationError(error, "store the preview"));
    }
    co_return Ok();
}

}  // namespace quorvel::documents
