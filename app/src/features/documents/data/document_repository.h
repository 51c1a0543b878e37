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
    // Files of 256 MiB or more are not kept in the cloud; the total of several is not limited.
    static constexpr std::uint64_t kMaxFileBytes = 268'435'456;
    static constexpr double kAutoProcessThreshold = 0.65;
    static constexpr std::size_t kCreatedHereCapacity = 2000;
    static constexpr Scheduler::Duration kLocalCacheWriteTimeout = std::chrono::seconds(15);
    static constexpr Scheduler::Duration kLocalRecordWriteTimeout = std::chrono::seconds(3);
    static constexpr Scheduler::Duration kRecordWriteTimeout = std::chrono::seconds(20);
    static constexpr Scheduler::Duration kUploadTimeout = std::chrono::seconds(180);
    static constexpr Scheduler::Duration kDownloadAddressTimeout = std::chrono::seconds(30);
    static constexpr Scheduler::Duration kStorageStepTimeout = std::chrono::seconds(20);
    static constexpr std::string_view kIdNotReserved = "This document id was not reserved here.";
    static constexpr std::string_view kFileNotFound = "File not found. Please try again.";
    static constexpr std::string_view kSafetyRefused = "This file failed safety checks and cannot be uploaded.";
    static constexpr std::string_view kCloudSyncRefusedKey = "cloudSyncRefused";
    static constexpr std::string_view kDeletedOnAnotherDevice = "deletedOnAnotherDevice";

    // What the upload safety check says of one file.
    struct SafetyVerdict {
        bool allowed = false;
        bool quarantined = false;
        std::optional<std::string> message{};
    };

    // What creation and sync use beyond DocumentRepositoryServices. Every member is optional; the
    // app wires the organisation gate, the document keys, the upload safety service, the memory
    // service, the document events, the audit trail and the search sync.
    struct CreationServices {
        // Whether the organisation blocks cloud features now; empty: the process-wide gate.
        std::function<bool()> cloudFeaturesBlocked{};
        // DocumentKeys::ensureReady of the user (the answer is not used).
        std::function<Future<bool>(const std::string& userId)> ensureKeysReady{};
        // Whether both document keys of the user are loaded; empty: whether the sealer has a key.
        std::function<bool(const std::string& userId)> keysLoaded{};
        // The upload safety check of a file on disk and of bytes, by extension without the dot;
        // empty: no check.
        std::function<SafetyVerdict(std::string_view extension, const std::filesystem::path& file)> evaluateFile{};
        std::function<SafetyVerdict(const std::vector<std::uint8_t>& bytes, std::string_view extension)>
            evaluateBytes{};
        // Records a quarantined upload (size, extension, message, user id).
        std::function<Future<void>(std::uint64_t size, std::string extension, std::optional<std::string> message,
                                   std::string userId)>
            recordQuarantine{};
        // Builds document memory; none: no memory.
        const class DocumentMemoryService* memory = nullptr;
        // The document event and the audit trail entry ("created") of a cloud-created document.
        std::function<Future<void>(const std::string& documentId, const DocumentMap& details)> recordDocumentEvent{};
        std::function<Future<void>(const std::string& documentId, const DocumentMap& details,
                                   const std::optional<std::string>& documentHash)>
            recordAuditEntry{};
        // The search, memory and embedding sync of a newly created cloud document.
        std::function<void(const Document& document)> syncSearch{};
        // Progress of each file upload of a sync (bytes sent, bytes in all).
        std::function<void(const std::string& documentId, const std::string& objectPath, std::int64_t sent,
                           std::int64_t total)>
            uploadProgress{};
        // The process's one channel of ids whose local copies were removed (the offline upload
        // queue listens to it). Borrowed.
        StreamController<std::string>* localCopiesRemoved = nullptr;
    };

    // The named arguments of createDocument.
    struct CreateDocumentOptions {
        std::optional<double> autoProcessConfidence{};
        bool autoProcessed = false;
        std::optional<std::string> category{};
        // A reserved id (reserveDocumentId).
        std::optional<std::string> documentId{};
        std::optional<DocumentMap> extractedData{};
        std::optional<DocumentMap> metadata{};
        std::optional<std::vector<std::uint8_t>> fileBytes{};
        std::optional<std::string> fileNameForWeb{};
        std::optional<std::string> folderId{};
        std::vector<std::vector<std::uint8_t>> imageBytesList{};
        std::vector<std::string> imageNamesForWeb{};
        std::vector<std::string> imagePaths{};
        std::optional<std::string> pdfPath{};
        std::optional<std::string> rawText{};
        std::optional<DocumentStatus> status{};
        std::vector<std::string> tags{};
    };

    // The outcome of one local document sync: synced (in the cloud, now or already), retryLater
    // (not now), refused (the record was deleted from the account on another device) and
    // nothingToSync (neither a cloud record nor a device copy).
    enum class LocalSyncOutcome { synced, retryLater, refused, nothingToSync };

    void setCreationServices(CreationServices services);

    // Creates a library document. One whose file is on this device (pdfPath or any imagePaths
    // file exists) is local-first: status localOnly, put into the offline cache and recorded in the
    // cloud on a best-effort 3 s write; the local document sync uploads its files later. One
    // without local files is written to the cloud at once. Bytes without files only serve the
    // checks, hash and content type.
    Future<RepositoryResult<Document>> createDocument(std::string title, DocumentType type,
                                                      CreateDocumentOptions options);
    Future<RepositoryResult<Document>> createDocument(std::string title, DocumentType type);
    // A new id for "documents", reserved here so that files may be uploaded before the record.
    std::string reserveDocumentId();
    // Removes the stored files of a reserved id whose record was never created. Never fails.
    Future<void> discardUnusedDocumentFiles(std::string documentId);
    // The storage object path of a stored path or download address when it lies inside
    // users/<userId>/documents/<documentId>/; none otherwise (also for a value that is not text).
    static std::optional<std::string> storageObjectPathForDocumentFile(const cloud::CloudValue& value,
                                                                       std::string_view documentId,
                                                                       std::string_view userId);
    // Whether the document was created in this process (the last 2000 creations).
    static bool wasCreatedHere(std::string_view documentId);

    // Brings one local-only document to the cloud. Never fails: every error is retryLater.
    Future<LocalSyncOutcome> syncLocalDocument(std::string documentId);
    // True exactly when syncLocalDocument gives synced.
    Future<bool> uploadLocalDocument(std::string documentId);
    // The ids whose local copies were removed; an ended stream without a channel.
    Stream<std::string> localCopiesRemoved() const;
    // ---- (end of creation and sync) ----

    // ---- Versions, text reindex and re-extraction ---------------------------------------------
    // A library document's file is replaced by saving a new version: its own storage object under
    // users/<owner>/documents/<id>/versions/v<N>/, the record advanced in one transaction that
    // checks the expected version, a link of the integrity chain and a record in "versions".
    static constexpr std::string_view kNothingToSave = "There is nothing to save: the document is empty.";
    static constexpr std::string_view kViewOnly =
        "You can view this document but not change it: its owner has not given you edit access, or no longer does.";
    static constexpr std::string_view kInTrash = "This document is in the trash. Restore it before changing it.";
    static constexpr std::string_view kLegalHold = "This document is under legal hold, so its file cannot be changed.";
    static constexpr std::string_view kImmutableArchive =
        "This document is in an immutable archive, so its file cannot be changed.";
    static constexpr std::string_view kCheckedOutElsewhere =
        "Someone else has this document checked out, so its file cannot be changed until they check it in.";
    static constexpr std::string_view kVersionUploadUnfinished =
        "The new version did not finish uploading, so the library copy is unchanged.";
    static constexpr std::string_view kPreviewUploadUnfinished = "The preview did not finish uploading.";
    static constexpr std::string_view kNoLongerExists = "This document no longer exists.";
    static constexpr std::string_view kDeviceEditNotSaved =
        "The edit could not be saved on this device, so the document is unchanged.";
    static constexpr std::string_view kVersionNotInHistory = "That version is no longer in the history.";
    static constexpr std::string_view kVersionWithoutFile =
        "This version was recorded before Quorvel kept every version as its own file, so its contents are no "
        "longer available to restore.";
    static constexpr std::string_view kVersionUnreadable = "That version's file could not be read.";
    static constexpr std::string_view kEditedChange = "Edited";
    // A version read is capped at its recorded size plus this; at kMaxVersionDownload when unknown.
    static constexpr std::int64_t kVersionDownloadSlack = 1024;
    static constexpr std::int64_t kMaxVersionDownload = 268'435'456;
    static constexpr std::int64_t kMaxPreviewDownload = 67'108'864;
    // Files above this are never downloaded for a text reindex.
    static constexpr std::int64_t kMaxReindexFileBytes = 67'108'864;
    // Documents rebuilt per reindex pass; the rest wait for a later trigger.
    static constexpr std::size_t kReindexPerPass = 3;
    static constexpr Scheduler::Duration kCollaboratorAuditTimeout = std::chrono::seconds(2);

    // The named arguments of saveDocumentVersion.
    struct VersionSaveOptions {
        // The document's extracted text; sealed into the record on an owner's save.
        std::optional<std::string> plainText{};
        // A rendered preview (design versions), stored beside the file as "preview.pdf".
        std::optional<std::vector<std::uint8_t>> previewPdf{};
    };
    // The bytes of a saved version and its object's file name ("document.pdf").
    struct VersionBytes {
        std::vector<std::uint8_t> bytes{};
        std::string fileName{};
    };
    // Who saved the newest version, and its number.
    struct LatestVersionInfo {
        std::optional<std::string> savedByName{};
        std::int64_t version = 0;
    };

    // What versions and the text reindex use beyond the repository's and the creation services.
    // Every member is optional; an empty one skips its step.
    struct VersionServices {
        // Keyword search indexing of a document (SearchIndexService::indexDocument in the app).
        std::function<Future<void>(Document document)> indexForSearch{};
        // Builds a document's memory graph; none: no memory graph is written. Borrowed.
        const class DocumentMemoryGraphExtractionService* memoryGraph = nullptr;
        // Whether AI may be used now (the AI call guard in mode "on", not blocked by policy);
        // empty: not allowed.
        std::function<bool()> aiAllowed{};
        // Embedding indexing of a document (only while AI is allowed).
        std::function<Future<void>(Document document)> indexEmbeddings{};
        // The text of every page of a PDF for re-extraction (see TextReextractionReaders).
        std::function<std::optional<std::string>(std::span<const std::uint8_t> bytes, std::string_view description)>
            pdfText{};
        // Where re-extraction runs, off the interface thread; none: the repository's scheduler.
        Scheduler* extractionWorker = nullptr;
    };

    // Installs the services of versions and reindex, and the hooks through which the reads hand
    // flagged records to the text reindex (replacing earlier hooks).
    void setVersionServices(VersionServices services);
    // The version history service over this repository's database and authentication.
    class VersionHistoryService& versionHistory();

    // Saves `bytes` as version expectedVersion + 1 (only the extension of `fileName` is used). A
    // local-only document is saved into the offline cache instead. Raises DocumentVersionConflict
    // when the document is not at expectedVersion, and DocumentKeysUnavailable when plain text must
    // be sealed without a key; every other failure is the user's sentence.
    Future<RepositoryResult<Document>> saveDocumentVersion(std::vector<std::uint8_t> bytes,
                                                           std::string changeDescription, std::string documentId,
                                                           std::int64_t expectedVersion, std::string fileName,
                                                           VersionSaveOptions options);
    Future<RepositoryResult<Document>> saveDocumentVersion(std::vector<std::uint8_t> bytes,
                                                           std::string changeDescription, std::string documentId,
                                                           std::int64_t expectedVersion, std::string fileName);
    // The stored bytes of one saved version.
    Future<RepositoryResult<VersionBytes>> readVersionBytes(std::string documentId, std::int64_t versionNumber);
    // Saves an old version again as the newest ("Restored version <n>"), with its preview for a
    // design. Raises DocumentVersionConflict as saveDocumentVersion.
    Future<RepositoryResult<Document>> restoreDocumentVersion(std::string documentId, std::int64_t expectedVersion,
                                                              std::int64_t versionNumber);
    // Read from the server only; none when the record is missing or cannot be read. Never fails.
    Future<std::optional<LatestVersionInfo>> latestVersionInfo(std::string documentId);

    // Rebuilds the sealed text of one of the user's documents flagged "textNeedsReindex" from its
    // newest file; true when the text was stored. Each version of a document is tried once per
    // repository, unless the keys, the download or the transaction failed. Transaction errors
    // propagate. A pass started by the reads runs in the background: keep the repository alive
    // while textReindexRunning().
    Future<bool> reindexSharedEditText(std::string documentId);
    // Whether a reindex pass runs now.
    bool textReindexRunning() const noexcept;
    // ---- (end of versions) ----

    // ---- Design pictures and previews ----
    // A design's pictures are stored once per document under assets/<sha256> in the owner's
    // folder; its PDF preview is stored as "preview.pdf" beside the design file.
    static constexpr std::size_t kMaxDesignPictures = 500;
    static constexpr Scheduler::Duration kObjectMetadataTimeout = std::chrono::seconds(20);
    static constexpr Scheduler::Duration kObjectDeleteTimeout = std::chrono::seconds(20);
    static constexpr std::string_view kTooManyDesignPictures = "This design has more pictures than Quorvel keeps.";
    static constexpr std::string_view kDesignHeldOrArchived =
        "This document is under legal hold or in an immutable archive, so it cannot be changed.";
    static constexpr std::string_view kStoredPictureMismatch =
        "A picture stored with this design is not the picture its name says. Ask the design's owner to save it "
        "again.";
    static constexpr std::string_view kPictureUploadUnfinished =
        "A picture of this design did not finish uploading. Save again.";
    static constexpr std::string_view kPreviewEmpty = "The preview is empty.";
    static constexpr std::string_view kDesignNotStoredYet =
        "This design is not stored in your library yet. Try again once it has uploaded.";

    // One picture of a design: the file and its content type ("image/png", "image/jpeg",
    // "image/webp" or "image/gif").
    struct DesignPicture {
        std::vector<std::uint8_t> bytes{};
        std::string contentType{};
    };
    // Pictures by the SHA-256 of their bytes (64 lower-case hex digits), in the order to store them.
    using DesignPictures = std::vector<std::pair<std::string, DesignPicture>>;
    // The named arguments of uploadDocumentAssets.
    struct DesignAssetOptions {
        // The id was just reserved with reserveDocumentId and no record exists yet.
        bool forNewDocument = false;
    };

    // Stores the pictures of a design (at most 500, each checked first) under the owner's folder,
    // one after the other, skipping those already stored with the same MD5. An editor collaborator
    // may add pictures to a shared design; only the owner replaces a stored picture whose bytes do
    // not match its name. Pictures stored before a failure stay.
    Future<RepositoryResult<void>> uploadDocumentAssets(DesignPictures pictures, std::string documentId,
                                                        DesignAssetOptions options);
    Future<RepositoryResult<void>> uploadDocumentAssets(DesignPictures pictures, std::string documentId);
    // Stores the PDF preview of one of the user's designs already in the cloud, beside its file.
    Future<RepositoryResult<void>> attachDesignPreview(std::string documentId, std::vector<std::uint8_t> previewPdf);
    // ---- (end of design pictures) ----

    // ---- Updates, rename, move and PDF replacement ----
    // Small writes of one record that leave its file alone; renames, folder moves in batches; and
    // rewriting a library PDF in place (a redaction, saved form entries) so that every link to the
    // file object serves the new bytes.
    static constexpr Scheduler::Duration kOfflineEditWriteTimeout = std::chrono::seconds(3);
    static constexpr std::int64_t kRecentlyEditedLimit = 200;
    // Records per write batch of a move (the backend takes at most 500 writes a batch).
    static constexpr std::size_t kMoveSliceSize = 400;
    // More whole days in the trash than this and a vault return leaves the document there.
    static constexpr std::int64_t kVaultReturnTrashDays = 29;
    static constexpr std::string_view kRecoveryWindowPassed =
        "This document is past the 30-day recovery window and can no longer be restored";
    static constexpr std::string_view kLibraryUnreachable =
        "Could not reach your library to check for the original. Try again when you are online.";
    static constexpr std::string_view kOnlyOwnerFiles = "Only the owner can file a document into a workspace.";
    static constexpr std::string_view kOnlyOwnDocuments = "You can only change your own documents.";
    static constexpr std::string_view kFileNotInLibrary =
        "This document's file is not stored in your Quorvel library, so it cannot be replaced from here.";
    static constexpr std::string_view kReplacementUploadUnfinished =
        "The new file did not finish uploading, so the library copy is unchanged.";
    static constexpr std::string_view kDeviceFileNotWritten =
        "The new file could not be written on this device, so the document is unchanged.";

    // The signed-in user's edit access to one document: owner, shared with the editor role, or
    // anything else (shared as viewer, or not the owner and no collaborator row).
    enum class DocumentEditAccess { owner, collaboratorEditor, collaboratorViewer };
    static constexpr std::string_view documentEditAccessName(DocumentEditAccess access) {
        switch (access) {
            case DocumentEditAccess::owner:
                return "owner";
            case DocumentEditAccess::collaboratorEditor:
                return "collaboratorEditor";
            case DocumentEditAccess::collaboratorViewer:
                return "collaboratorViewer";
        }
        return "collaboratorViewer";
    }
    // The stored title, or why a rename did not happen (document_rename_failure.h).
    using RenameResult = Result<std::string, struct DocumentRenameFailure>;

    // Saves an edited document whole, with updatedAt now. Online: the record (with "textSealed"),
    // an edit event, search sync and the cached copy. Offline: the cached copy, then a best-effort
    // 3 s write left to the database's own queue; always succeeds once the copy is updated.
    Future<RepositoryResult<Document>> updateDocument(Document document);
    // Takes a document out of the trash while fewer than 30 whole days have passed.
    Future<RepositoryResult<void>> restoreDocument(std::string documentId);
    // Clears the vault flag of the user's library copy (and takes a recently trashed one out of the
    // trash); false when there is no library copy to bring back.
    Future<RepositoryResult<bool>> returnFromVault(std::string documentId);
    Future<RepositoryResult<void>> toggleFavorite(std::string documentId, bool isFavorite);
    // Stores the full new list of tags.
    Future<RepositoryResult<void>> updateTags(std::string documentId, std::vector<std::string> tags);
    // Files the user's document into a workspace (filed) or takes it out; no write when already so.
    Future<RepositoryResult<void>> setWorkspaceFiling(std::string documentId, bool filed, std::string workspaceId);
    Future<RepositoryResult<DocumentEditAccess>> editAccessFor(std::string documentId);
    // The user's documents by update time, newest first, from the newest 200 records with the
    // trashed ones left out. Signed out: one empty list.
    Stream<std::vector<Document>> watchRecentlyEdited();

    // Gives the document the cleaned title (a trailing ".<its file's extension>" dropped); the
    // stored title, or why nothing changed.
    Future<RenameResult> renameDocument(std::string documentId, std::string typedTitle);
    // Puts the documents into the folder (none: the library root): cached copies first, then the
    // cloud records of all but the local-only ones in batches of 400, one after the other; a move
    // event for every id. The number of ids.
    Future<RepositoryResult<std::size_t>> bulkMoveToFolder(std::vector<std::string> documentIds,
                                                           std::optional<std::string> folderId);

    // Overwrites the owner's PDF object with `bytes`, rebuilds text and memory from `plainText`,
    // records the change (version unchanged) and adds a history entry. A local-only document is
    // changed on this device only. Raises DocumentKeysUnavailable when no text key can be loaded.
    Future<RepositoryResult<Document>> replacePdfFile(std::vector<std::uint8_t> bytes, std::string changeReason,
                                                      std::string documentId,
                                                      std::optional<std::string> plainText = std::nullopt);
    // ---- (end of updates, rename, move and pdf replacement) ----

    // ---- Trash and permanent deletion ----
    // A document goes to the trash as a flag on its record; the server deletes it for good through
    // the function "permanentlyDeleteDocuments" (answers per document, may refuse), after which the
    // device's offline copy, search entry and embeddings go. Holds, retention and immutable
    // archives stop both steps here first, and again on the server.
    static constexpr std::int64_t kTrashKeptDays = 30;
    static constexpr std::size_t kPermanentDeleteSliceSize = 100;
    static constexpr std::int64_t kTrashListLimit = 250;
    static constexpr Scheduler::Duration kPermanentDeleteTimeout = std::chrono::seconds(330);
    static constexpr std::string_view kPermanentDeleteFunction = "permanentlyDeleteDocuments";
    static constexpr std::string_view kDeletionBlockedByPolicy = "Document deletion blocked by organization policy";
    static constexpr std::string_view kDeletionNotConfirmed = "Could not confirm the document was deleted. Try again.";
    static constexpr std::string_view kTrashNotDeletedTryAgain =
        "The documents could not be deleted just now. Try again.";

    // What the organisation's compliance rules say of deleting one document.
    struct DeletionPolicyDecision {
        bool allowed = true;
        std::optional<std::string> message{};
    };
    // What trash and permanent deletion use beyond the repository's services. Every member is
    // optional; an empty one skips its step.
    struct TrashServices {
        // Removes the document's keyword search entry (SearchIndexService::removeDocument).
        std::function<Future<void>(std::string documentId)> removeSearchEntry{};
        // Removes the document's embeddings.
        std::function<Future<void>(std::string documentId)> removeEmbeddings{};
        // The organisation's compliance check of deleting the document, given with its record's
        // server state (holds, retention); empty: allowed.
        std::function<Future<DeletionPolicyDecision>(const Document& document,
                                                     const struct DocumentServerState& serverState)>
            canDeleteDocument{};
        // The zone of the retention end named in refusals; null: the process's zone. Borrowed.
        const LocalTimeZone* timeZone = nullptr;
    };

    void setTrashServices(TrashServices services);

    // Moves the user's document to the trash ("deletedAt" the local time now), records a delete
    // event and drops its search entry and embeddings.
    Future<RepositoryResult<void>> deleteDocument(std::string documentId);
    // Moves all to the trash in write batches of at most 500 ("deletedAt" the server's time);
    // nothing is written when any is held. The number of ids.
    Future<RepositoryResult<int>> bulkDeleteDocuments(std::vector<std::string> documentIds);
    // Deletes for good the user's trash entries of 30 days or more; the number deleted.
    Future<RepositoryResult<int>> cleanupExpiredTrash();
    // Deletes for good the user's whole trash. Never fails: the outcome carries the error.
    Future<struct TrashPurgeOutcome> emptyTrashWithOutcome();
    // Deletes one document for good (the device's copies only, when the cloud never had it).
    Future<RepositoryResult<void>> permanentlyDeleteDocument(std::string documentId);
    // The user's trash, most recently deleted first, at most 250; an empty list on a query error.
    Stream<std::vector<Document>> watchTrash();
    // ---- (end of trash and permanent deletion) ----

    // ---- Check-out locks and public share links ----
    // ---- (end of check-out locks and public share links) ----

    // ---- Image document text ----
    // ---- (end of image document text) ----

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
    // Whether the signed-in user may save into another user's document: nothing when a fresh
    // editor row grants it, else the failure for the user (kViewOnly, or why access could not
    // be checked).
    Task<std::optional<std::string>> editorAccessRefusal(std::string documentId);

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
    // Where a cloud record stands for a sync.
    enum class CloudRecordState { exists, absent, undetermined };
    struct CloudRecordRead {
        CloudRecordState state = CloudRecordState::undetermined;
        std::optional<Document> document{};
    };

    Task<RepositoryResult<Document>> createDocumentTask(std::string title, DocumentType type,
                                                        CreateDocumentOptions options);
    Task<RepositoryResult<Document>> createGuardedTask(std::string title, DocumentType type,
                                                       CreateDocumentOptions options, std::string userId);
    Task<void> discardUnusedTask(std::string documentId);
    Task<void> deleteStorageTree(std::string folder);
    Task<LocalSyncOutcome> syncTask(std::string documentId);
    Task<LocalSyncOutcome> syncGuardedTask(std::string documentId, std::string userId);
    Task<CloudRecordRead> readCloudRecordForSync(std::string documentId);
    Task<bool> rulesAnswerNormally(std::string userId);
    // Uploads one file (180 s) and gives its download address (30 s).
    Task<std::string> uploadAndAddress(std::string documentId, std::string objectPath, std::filesystem::path file,
                                       cloud::SettableMetadata metadata);
    Task<void> recordCreationSideEffects(bool autoProcessed, std::string documentId,
                                         std::optional<std::string> integrityHash, std::string title,
                                         DocumentType type);

    bool cloudFeaturesBlockedNow() const;
    Future<void> ensureKeysReady(const std::string& userId);
    // The record stamped "textSealed" (false, with a warning, when the keys are not both loaded).
    cloud::CloudMap withSealState(cloud::CloudMap record, const std::string& userId) const;
    bool textWillBeUnsealed(const std::string& userId) const;
    static void noteCreatedHere(const std::string& documentId);
    // Drops the id from the reserved list; false when it was not there.
    bool claimReservedId(const std::string& documentId);

    CreationServices creation_{};
    std::vector<std::string> reservedDocumentIds_;
    std::vector<std::string> claimedDocumentIds_;

protected:
    // For the deletion code: tells the offline upload queue that the local copies are gone.
    void announceLocalCopiesRemoved(const std::string& documentId);
    // Adds an id to the process-wide record of creations.
    static void recordCreatedHere(const std::string& documentId) { noteCreatedHere(documentId); }

private:
    // ---- (end of creation and sync: private members) ----

    // ---- Design pictures: private members ----
    Task<RepositoryResult<void>> uploadAssetsTask(DesignPictures pictures, std::string documentId,
                                                  DesignAssetOptions options);
    // Stores one checked picture at `objectPath` unless it is stored already.
    Task<RepositoryResult<void>> storeDesignPicture(std::string objectPath, DesignPicture picture,
                                                    std::string userId, bool userIsOwner);
    Task<RepositoryResult<void>> attachPreviewTask(std::string documentId, std::vector<std::uint8_t> previewPdf);
    // Whether the record's "metadata" holds exactly true under "legalHold" / "immutableArchive".
    static bool hasLegalHold(const cloud::CloudMap& record);
    static bool hasImmutableArchive(const cloud::CloudMap& record);
    // ---- (end of design pictures: private members) ----

    // ---- Versions: private members ----
    struct VersionState;
    struct VersionObject {
        std::string path;
        std::int64_t size = 0;
    };
    // The state of versions and reindex, created on first use.
    VersionState& versionState();

    Task<RepositoryResult<Document>> saveVersionTask(std::vector<std::uint8_t> bytes, std::string changeDescription,
                                                     std::string documentId, std::int64_t expectedVersion,
                                                     std::string fileName, VersionSaveOptions options);
    Task<RepositoryResult<Document>> saveCloudVersionTask(cloud::CloudDocumentSnapshot record,
                                                          std::vector<std::uint8_t> bytes,
                                                          std::string changeDescription, std::int64_t expectedVersion,
                                                          std::string fileName, VersionSaveOptions options,
                                                          cloud::AuthUser saver);
    // Deletes the objects of a failed save, one after the other; never fails.
    Task<void> dropOrphan(std::string filePath, std::optional<std::string> previewPath);
    Task<RepositoryResult<VersionObject>> versionObjectPath(std::string documentId, std::int64_t versionNumber);
    Task<RepositoryResult<VersionBytes>> readVersionBytesTask(std::string documentId, std::int64_t versionNumber);
    Task<RepositoryResult<Document>> restoreTask(std::string documentId, std::int64_t expectedVersion,
                                                 std::int64_t versionNumber);
    Task<std::optional<LatestVersionInfo>> latestVersionInfoTask(std::string documentId);
    // The device's local-only copy of the document when `userId` owns it.
    Task<std::optional<Document>> localOnlyCopyOf(std::string documentId, std::string userId);
    Task<RepositoryResult<Document>> saveLocalOnlyVersionOnDevice(Document cached, std::vector<std::uint8_t> bytes,
                                                                  std::string changeDescription,
                                                                  std::optional<std::string> plainText);
    // The sentence for a file that was replaced (in the library or on the device) while its record
    // was not.
    std::string replacedButNotRecorded(const std::exception_ptr& error, bool replacedInLibrary) const;

    // Brings keyword search, memory graph and embeddings up to date for the document; each step
    // on its own, never fails.
    Future<void> syncSearchMemoryAndEmbeddings(Document document);
    Task<void> syncDerivedDataTask(Document document);
    // Schedules the flagged records of one live-list result that the user owns.
    void reindexFlaggedText(const std::string& userId, const std::vector<cloud::CloudDocumentSnapshot>& records);
    // Starts a pass over the first three ids unless one runs.
    void scheduleTextReindex(std::vector<std::string> documentIds);
    Task<void> textReindexPass(std::vector<std::string> documentIds);
    Task<bool> reindexTask(std::string documentId);

    std::shared_ptr<VersionState> versionState_;
    // ---- (end of versions: private members) ----

    // ---- Updates, rename, move and PDF replacement: private members ----
    Task<RepositoryResult<Document>> updateDocumentTask(Document document);
    Task<RepositoryResult<void>> restoreDocumentTask(std::string documentId);
    Task<RepositoryResult<bool>> returnFromVaultTask(std::string documentId);
    Task<RepositoryResult<void>> toggleFavoriteTask(std::string documentId, bool isFavorite);
    Task<RepositoryResult<void>> updateTagsTask(std::string documentId, std::vector<std::string> tags);
    Task<RepositoryResult<void>> workspaceFilingTask(std::string documentId, bool filed, std::string workspaceId);
    Task<RepositoryResult<DocumentEditAccess>> editAccessTask(std::string documentId);
    Task<RenameResult> renameTask(std::string documentId, std::string typedTitle);
    Task<RepositoryResult<std::size_t>> bulkMoveTask(std::vector<std::string> documentIds,
                                                     std::optional<std::string> folderId);
    Task<RepositoryResult<Document>> replacePdfTask(std::vector<std::uint8_t> bytes, std::string changeReason,
                                                    std::string documentId, std::optional<std::string> plainText);
    Task<RepositoryResult<Document>> replaceCloudPdfTask(cloud::CloudDocumentSnapshot record,
                                                         std::vector<std::uint8_t> bytes, std::string changeReason,
                                                         std::optional<std::string> plainText, std::string userId);
    Task<RepositoryResult<Document>> replaceLocalOnlyPdfOnDevice(Document cached, std::vector<std::uint8_t> bytes,
                                                                 std::string changeReason,
                                                                 std::optional<std::string> plainText);
    // Writes a single record update with the 20 s time-out.
    Task<void> updateRecord(std::string documentId, cloud::FieldUpdates updates);
    // ---- (end of updates, rename, move and pdf replacement: private members) ----

    // ---- Trash and permanent deletion: private members ----
    // The server's answer of a permanent deletion by document id.
    using PermanentDeleteAnswers = std::map<std::string, struct PermanentDeleteResult>;

    // The refusal of a hold, retention or archive; none for a missing record.
    std::optional<std::string> legalHoldMessage(const cloud::CloudDocumentSnapshot& record) const;
    Task<RepositoryResult<void>> deleteDocumentTask(std::string documentId);
    Task<RepositoryResult<int>> bulkDeleteTask(std::vector<std::string> documentIds);
    Task<RepositoryResult<int>> cleanupExpiredTrashTask();
    Task<struct TrashPurgeOutcome> emptyTrashTask();
    Task<RepositoryResult<void>> permanentlyDeleteTask(std::string documentId);
    Task<RepositoryResult<int>> permanentlyDeleteMany(std::vector<cloud::CloudDocumentSnapshot> records);
    Task<struct TrashPurgeOutcome> purgeMany(std::vector<cloud::CloudDocumentSnapshot> records,
                                             std::string actionWords);
    // At most kPermanentDeleteSliceSize ids; failures of the call propagate.
    Task<PermanentDeleteAnswers> callPermanentDelete(std::vector<std::string> documentIds);
    // The offline copy, search entry and embeddings, each on its own; never fails.
    Task<void> removeLocalCopies(std::string documentId);
    // The search entry and the embeddings, each on its own; never fails.
    Task<void> removeSearchData(std::string documentId);

    TrashServices trash_{};
    // ---- (end of trash and permanent deletion: private members) ----

    // ---- Check-out locks and public share links: private members ----
    // ---- (end of check-out locks and public share links: private members) ----

    // ---- Image document text: private members ----
    // ---- (end of image document text: private members) ----

    DocumentRepositoryServices services_;
    RepositoryTextReindexHooks reindexHooks_;
    std::shared_ptr<PinnedRefreshGuard> pinnedRefresh_;
    // The open live lists; an ended one is dropped when the next one starts.
    std::vector<std::shared_ptr<LiveList>> liveLists_;
};

}  // namespace quorvel::documents
