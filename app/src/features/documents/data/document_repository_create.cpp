// DocumentRepository: document creation, id reservations and the record of creations.

#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

#include "cloud/auto_id.h"
#include "cloud/backend_failure.h"
#include "core/async/async_errors.h"
#include "core/async/future_awaiter.h"
#include "core/design_format/design_names.h"
#include "core/policy/cloud_features_gate.h"
#include "text/ascii_case.h"
#include "features/documents/data/document_memory_fields.h"
#include "features/documents/data/document_memory_service.h"
#include "features/documents/data/document_repository_create_support.h"
#include "features/documents/data/document_storage_layout.h"
#include "shared/errors/cloud_refusals.h"
#include "shared/errors/user_message.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kTextSealedField = "textSealed";
constexpr std::string_view kCreateFailedLog = "DocumentRepository.createDocument failed";
constexpr std::string_view kUnsealedWarning =
    "Document text is being written UNSEALED: the encryption key did not arrive before the save. The row is "
    "stamped textSealed:false so it can be re-sealed once a key is available.";
constexpr std::string_view kImageContentTypeFallback = "image/jpeg";

// The ids created in this process, oldest first; one record for every repository.
struct CreatedHereRecord {
    std::deque<std::string> order;
    std::set<std::string, std::less<>> ids;
};

CreatedHereRecord& createdHere() {
    static CreatedHereRecord record;
    return record;
}

std::optional<std::string> contentTypeOfPath(const std::string& path) {
    return std::string(contentTypeForExtension(text::asciiLower(fileExtensionOf(path))));
}

// A cloud failure's message by its code.
std::string cloudFailureMessage(const cloud::BackendFailure& failure, const std::exception_ptr& error) {
    if (failure.code() == "object-not-found") {
        return "Upload failed: File could not be saved to cloud storage";
    }
    if (failure.code() == "unauthorized") {
        return "Upload failed: Permission denied";
    }
    if (failure.code() == "canceled") {
        return "Upload was canceled";
    }
    return userMessageFor(error);
}

DocumentMap plainMap(const nlohmann::ordered_json& json) {
    const nlohmann::json plain = nlohmann::json::parse(json.dump());
    return plain.is_object() ? plain.get<DocumentMap>() : DocumentMap{};
}

// Swallows the failure of a side effect that must never fail creation.
Future<void> quietly(Scheduler& scheduler, const std::function<Future<void>()>& start) {
    try {
        Future<void> started = start();
        if (started.valid()) {
            return started.recover([](const std::exception_ptr&) {});
        }
    } catch (...) {
    }
    return makeReadyFuture(scheduler);
}

}  // namespace

void DocumentRepository::setCreationServices(CreationServices services) {
    creation_ = std::move(services);
}

bool DocumentRepository::wasCreatedHere(std::string_view documentId) {
    return createdHere().ids.contains(documentId);
}

void DocumentRepository::noteCreatedHere(const std::string& documentId) {
    CreatedHereRecord& record = createdHere();
    if (record.ids.insert(documentId).second) {
        record.order.push_back(documentId);
    }
    while (record.ids.size() > kCreatedHereCapacity) {
        record.ids.erase(record.order.front());
        record.order.pop_front();
    }
}

std::string DocumentRepository::reserveDocumentId() {
    static cloud::SystemRandomSource random;
    std::string id = cloud::autoId(random);
    reservedDocumentIds_.push_back(id);
    return id;
}

bool DocumentRepository::claimReservedId(const std::string& documentId) {
    const auto found = std::find(reservedDocumentIds_.begin(), reservedDocumentIds_.end(), documentId);
    if (found == reservedDocumentIds_.end()) {
        return false;
    }
    reservedDocumentIds_.erase(found);
    claimedDocumentIds_.push_back(documentId);
    return true;
}

bool DocumentRepository::cloudFeaturesBlockedNow() const {
    try {
        return creation_.cloudFeaturesBlocked ? creation_.cloudFeaturesBlocked() : policy::cloudFeaturesBlockedNow();
    } catch (...) {
        return true;
    }
}

Future<void> DocumentRepository::ensureKeysReady(const std::string& userId) {
    if (!creation_.ensureKeysReady) {
        return makeReadyFuture(services_.scheduler);
    }
    try {
        Future<bool> ready = creation_.ensureKeysReady(userId);
        if (ready.valid()) {
            return ready.then([](bool) {}).recover([](const std::exception_ptr&) {});
        }
    } catch (...) {
    }
    return makeReadyFuture(services_.scheduler);
}

bool DocumentRepository::textWillBeUnsealed(const std::string& userId) const {
    bool loaded = false;
    try {
        loaded = creation_.keysLoaded ? creation_.keysLoaded(userId) : services_.sealer.hasKey();
    } catch (...) {
        loaded = false;
    }
    if (loaded) {
        return false;
    }
    services_.logger.warning(kUnsealedWarning);
    return true;
}

cloud::CloudMap DocumentRepository::withSealState(cloud::CloudMap record, const std::string& userId) const {
    record[std::string(kTextSealedField)] = cloud::CloudValue(!textWillBeUnsealed(userId));
    return record;
}

Future<RepositoryResult<Document>> DocumentRepository::createDocument(std::string title, DocumentType type,
                                                                      CreateDocumentOptions options) {
    return createDocumentTask(std::move(title), type, std::move(options)).start(services_.scheduler);
}

Future<RepositoryResult<Document>> DocumentRepository::createDocument(std::string title, DocumentType type) {
    return createDocument(std::move(title), type, CreateDocumentOptions{});
}

Task<RepositoryResult<Document>> DocumentRepository::createDocumentTask(std::string title, DocumentType type,
                                                                        CreateDocumentOptions options) {
    if (cloudFeaturesBlockedNow()) {
        co_return Err(cloudManagedByOrganizationMessage());
    }
    std::exception_ptr failure;
    try {
        const std::optional<std::string> userId = currentUserId();
        if (!userId) {
            co_return Err(std::string(kNotAuthenticated));
        }
        Future<RepositoryResult<Document>> created =
            createGuardedTask(std::move(title), type, std::move(options), *userId).start(services_.scheduler);
        RepositoryResult<Document> result = co_await created;
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const cloud::DatabaseFailure& cloudFailure) {
        services_.logger.warning(kCreateFailedLog, cloudFailure);
        co_return Err(cloudFailureMessage(cloudFailure, failure));
    } catch (const cloud::StorageFailure& cloudFailure) {
        services_.logger.warning(kCreateFailedLog, cloudFailure);
        co_return Err(cloudFailureMessage(cloudFailure, failure));
    } catch (...) {
    }
    co_return Err(friendlyOperationError(failure, "create document"));
}

Task<RepositoryResult<Document>> DocumentRepository::createGuardedTask(std::string title, DocumentType type,
                                                                       CreateDocumentOptions options,
                                                                       std::string userId) {
    Future<void> keysReady = ensureKeysReady(userId);
    co_await keysReady;

    // Sizes: each file alone must stay below the limit; the total is only reported.
    std::uint64_t total = 0;
    std::vector<std::uint64_t> sizes;
    if (options.fileBytes) {
        sizes.push_back(options.fileBytes->size());
    }
    for (const auto& bytes : options.imageBytesList) {
        sizes.push_back(bytes.size());
    }
    const std::optional<std::uint64_t> pdfSize =
        options.pdfPath ? creation::existingFileSize(*options.pdfPath) : std::nullopt;
    if (pdfSize) {
        sizes.push_back(*pdfSize);
    }
    std::vector<std::string> keptImages;
    for (const std::string& path : options.imagePaths) {
        if (const auto size = creation::existingFileSize(path)) {
            sizes.push_back(*size);
            keptImages.push_back(path);
        }
    }
    for (const std::uint64_t size : sizes) {
        if (size >= kMaxFileBytes) {
            co_return Err(creation::fileSizeRefusal(size));
        }
        total += size;
    }

    const DocumentDateTime createdAt = services_.clock.now();

    std::string documentId;
    if (options.documentId) {
        if (!claimReservedId(*options.documentId)) {
            co_return Err(std::string(kIdNotReserved));
        }
        documentId = *options.documentId;
    } else {
        static cloud::SystemRandomSource random;
        documentId = cloud::autoId(random);
    }

    // The primary file on disk, else the first bytes given.
    std::optional<std::string> primaryFile;
    if (pdfSize) {
        primaryFile = options.pdfPath;
    } else if (!keptImages.empty()) {
        primaryFile = keptImages.front();
    }
    const std::vector<std::uint8_t>* primaryBytes = nullptr;
    if (!primaryFile) {
        if (options.fileBytes) {
            primaryBytes = &*options.fileBytes;
        } else if (!options.imageBytesList.empty()) {
            primaryBytes = &options.imageBytesList.front();
        }
    }
    std::optional<std::string> integrityHash;
    if (primaryFile) {
        integrityHash = creation::sha256OfFile(*primaryFile);
    } else if (primaryBytes != nullptr) {
        integrityHash = creation::sha256OfBytes(*primaryBytes);
    }

    // Upload safety.
    std::vector<std::string> extensionSources;
    if (options.fileNameForWeb) {
        extensionSources.push_back(*options.fileNameForWeb);
    }
    if (!options.imageNamesForWeb.empty()) {
        extensionSources.push_back(options.imageNamesForWeb.front());
    }
    if (options.pdfPath) {
        extensionSources.push_back(*options.pdfPath);
    }
    if (!options.imagePaths.empty()) {
        extensionSources.push_back(options.imagePaths.front());
    }
    std::erase_if(extensionSources, [](const std::string& value) { return value.find('.') == std::string::npos; });
    const std::string uploadExtension = creation::resolveUploadExtension(extensionSources);
    std::optional<SafetyVerdict> verdict;
    std::uint64_t checkedSize = 0;
    if (primaryFile && creation_.evaluateFile) {
        verdict = creation_.evaluateFile(uploadExtension, std::filesystem::path(*primaryFile));
        checkedSize = creation::existingFileSize(*primaryFile).value_or(0);
    } else if (primaryBytes != nullptr && creation_.evaluateBytes) {
        verdict = creation_.evaluateBytes(*primaryBytes, uploadExtension);
        checkedSize = primaryBytes->size();
    }
    if (verdict && !verdict->allowed) {
        if (verdict->quarantined && creation_.recordQuarantine) {
            Future<void> recorded = quietly(services_.scheduler, [&] {
                return creation_.recordQuarantine(checkedSize, uploadExtension, verdict->message, userId);
            });
            co_await recorded;
        }
        co_return Err(verdict->message.value_or(std::string(kSafetyRefused)));
    }

    const bool localFirst = pdfSize.has_value() || !keptImages.empty();
    if (options.pdfPath && !pdfSize) {
        co_return Err(std::string(kFileNotFound));
    }

    std::optional<std::string> contentType;
    if (options.pdfPath) {
        contentType = contentTypeOfPath(*options.pdfPath);
    } else if (options.fileNameForWeb) {
        contentType = contentTypeOfPath(*options.fileNameForWeb);
    } else if (!keptImages.empty()) {
        contentType = contentTypeOfPath(keptImages.front());
        if (contentType == kOctetStreamContentType) {
            contentType = std::string(kImageContentTypeFallback);
        }
    }

    std::optional<DocumentMemoryRecord> memory;
    if (creation_.memory != nullptr && !design_format::isDesignMimeType(contentType)) {
        memory = creation_.memory->buildMemory(
            type, total > 0 ? std::optional<std::int64_t>(static_cast<std::int64_t>(total)) : std::nullopt,
            contentType, options.rawText, title, options.extractedData);
    }

    Document document;
    document.id = documentId;
    document.userId = userId;
    document.title = title;
    document.type = (memory && type == DocumentType::other) ? memory->documentType : type;
    document.status = localFirst ? DocumentStatus::localOnly : options.status.value_or(DocumentStatus::completed);
    document.createdAt = createdAt;
    document.folderId = options.folderId;
    document.rawText = options.rawText;
    document.pdfPath = localFirst ? options.pdfPath : std::nullopt;
    document.imagePaths = localFirst ? keptImages : std::vector<std::string>{};
    document.storagePath =
        localFirst ? std::nullopt : std::optional<std::string>(documentStorageFolder(userId, documentId));
    document.extractedData = options.extractedData.value_or(DocumentMap{});
    document.metadata = options.metadata.value_or(DocumentMap{});
    document.tags = creation::mergeUniqueTags(options.tags, memory ? memory->tags : std::vector<std::string>{});
    document.category = options.category;
    if (memory) {
        const LocalTimeZone& zone = creation_.memory->zone();
        document.extractedData = withMemoryIndex(std::move(*document.extractedData), *memory, zone);
        document.metadata = withMemoryMetadata(std::move(*document.metadata), *memory, zone);
        if (!document.category && !memory->category.empty()) {
            document.category = memory->category;
        }
        document.expiryDate = memory->expiryDate;
        for (const DocumentMemoryAction& action : memory->actions) {
            document.suggestedActions.push_back(plainMap(action.toJson(zone)));
        }
    }
    document.mimeType = contentType;
    document.fileSize = total > 0 ? std::optional<std::int64_t>(static_cast<std::int64_t>(total)) : std::nullopt;
    document.autoProcessed = options.autoProcessed || (memory && memory->confidence >= kAutoProcessThreshold);
    document.autoProcessConfidence =
        options.autoProcessConfidence ? options.autoProcessConfidence
                                      : (memory ? std::optional<double>(memory->confidence) : std::nullopt);
    document.integrityHash = integrityHash;
    document.lastVerifiedAt = integrityHash ? std::optional<DocumentDateTime>(createdAt) : std::nullopt;
    document.version = 0;

    const cloud::DocumentReference reference = documentsRef().doc(documentId);
    if (localFirst) {
        // Neither the device copy nor the cloud record may hold creation up: the sync writes the
        // record later.
        try {
            Future<bool> cached =
                services_.offlineCache.cacheDocument(document).timeout(kLocalCacheWriteTimeout, false).recover(
                    [](const std::exception_ptr&) { return false; });
            co_await cached;
        } catch (...) {
        }
        try {
            Future<void> written = services_.database.set(reference, document.toFirestore(services_.sealer))
                                       .timeoutOrFail(kLocalRecordWriteTimeout)
                                       .recover([](const std::exception_ptr&) {});
            co_await written;
        } catch (...) {
        }
        noteCreatedHere(documentId);
        co_return Ok(std::move(document));
    }

    Future<void> written = services_.database.set(reference, withSealState(document.toFirestore(services_.sealer),
                                                                           userId))
                               .timeoutOrFail(kRecordWriteTimeout);
    co_await written;

    Future<void> sideEffects =
        recordCreationSideEffects(options.autoProcessed, documentId, integrityHash, title, type)
            .start(services_.scheduler);
    co_await sideEffects;

    cloud::CloudMap details;
    details["documentType"] = cloud::CloudValue(std::string(documentTypeName(document.type)));
    if (total > 0) {
        details["fileSize"] = cloud::CloudValue(static_cast<std::int64_t>(total));
    }
    if (contentType) {
        details["mimeType"] = cloud::CloudValue(*contentType);
    }
    Future<void> accessEvent = quietly(services_.scheduler, [&] {
        return recordAccessEvent(DocumentAccessAction::create, documentId, {.details = std::move(details)});
    });
    co_await accessEvent;

    if (creation_.syncSearch) {
        try {
            creation_.syncSearch(document);
        } catch (...) {
            // The search sync catches up on its own later.
        }
    }
    noteCreatedHere(documentId);
    co_return Ok(std::move(document));
}

Task<void> DocumentRepository::recordCreationSideEffects(bool autoProcessed, std::string documentId,
                                                         std::optional<std::string> integrityHash, std::string title,
                                                         DocumentType type) {
    DocumentMap details;
    details["title"] = title;
    details["documentType"] = std::string(documentTypeName(type));
    if (autoProcessed) {
        details["autoProcessed"] = true;
    }
    if (creation_.recordDocumentEvent) {
        Future<void> event =
            quietly(services_.scheduler, [&] { return creation_.recordDocumentEvent(documentId, details); });
        co_await event;
    }
    if (creation_.recordAuditEntry) {
        Future<void> audit = quietly(services_.scheduler,
                                     [&] { return creation_.recordAuditEntry(documentId, details, integrityHash); });
        co_await audit;
    }
}

// ---- Discarding the files of an unused reserved id ---------------------------------------------

Future<void> DocumentRepository::discardUnusedDocumentFiles(std::string documentId) {
    return discardUnusedTask(std::move(documentId)).start(services_.scheduler);
}

Task<void> DocumentRepository::discardUnusedTask(std::string documentId) {
    const std::optional<std::string> userId = currentUserId();
    const auto holds = [&documentId](const std::vector<std::string>& ids) {
        return std::find(ids.begin(), ids.end(), documentId) != ids.end();
    };
    if (!userId || (!holds(reservedDocumentIds_) && !holds(claimedDocumentIds_))) {
        co_return;
    }
    try {
        Future<cloud::CloudDocumentSnapshot> read =
            services_.database.get(documentsRef().doc(documentId), cloud::GetSource::server)
                .timeoutOrFail(kServerReadTimeout);
        const cloud::CloudDocumentSnapshot record = co_await read;
        if (record.exists) {
            co_return;
        }
    } catch (const cloud::DatabaseFailure& failure) {
        // The rules refuse a read of a record that is not there.
        if (failure.code() != "permission-denied") {
            co_return;
        }
    } catch (...) {
        co_return;
    }
    if (services_.storage == nullptr) {
        co_return;
    }
    try {
        Future<void> deleted = deleteStorageTree(documentStorageFolder(*userId, documentId)).start(services_.scheduler);
        co_await deleted;
    } catch (...) {
        co_return;
    }
    std::erase(reservedDocumentIds_, documentId);
    std::erase(claimedDocumentIds_, documentId);
}

Task<void> DocumentRepository::deleteStorageTree(std::string folder) {
    cloud::StoragePort& storage = *services_.storage;
    Future<cloud::ListResult> listed = storage.list(folder).timeoutOrFail(kStorageStepTimeout);
    const cloud::ListResult listing = co_await listed;
    for (const std::string& item : listing.items) {
        Future<void> removed = storage.remove(item).timeoutOrFail(kStorageStepTimeout);
        co_await removed;
    }
    for (const std::string& prefix : listing.prefixes) {
        Future<void> below = deleteStorageTree(prefix).start(services_.scheduler);
        co_await below;
    }
}

std::optional<std::string> DocumentRepository::storageObjectPathForDocumentFile(const cloud::CloudValue& value,
                                                                                std::string_view documentId,
                                                                                std::string_view userId) {
    const std::string* text = value.tryAs<std::string>();
    if (text == nullptr) {
        return std::nullopt;
    }
    return storageObjectPathInDocument(*text, documentId, userId);
}

}  // namespace quorvel::documents
