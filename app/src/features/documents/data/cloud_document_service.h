#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/design_format/design_file.h"
#include "core/logging/app_logger.h"
#include "features/documents/data/document_notifier_upload_queue.h"
#include "features/documents/data/document_repository.h"
#include "features/documents/data/import_types_new_document_kind.h"
#include "features/documents/data/repository_result.h"
#include "features/documents/domain/document.h"

namespace quorvel::documents {

// A version saved through CloudDocumentService: the document as saved.
struct CloudSaveResult {
    Document document;
};

// A design saved or created through CloudDocumentService.
struct DesignSaveResult {
    Document document;
};

// The starter file of a new-document kind; fails when the kind cannot be made without more input
// (the digital identity). The starter files come with the workspaces.
using StarterBytesSource = std::function<Future<std::vector<std::uint8_t>>(const NewDocumentKind& kind)>;

// The named arguments of CloudDocumentService::createFromBytes.
struct CreateFromBytesOptions {
    // A reserved id (DocumentRepository::reserveDocumentId).
    std::optional<std::string> documentId{};
    std::optional<std::string> folderId{};
    // Added after "createdIn" and "createdAs"; wins on the same key.
    DocumentMap metadata{};
    std::optional<std::string> rawText{};
};

// The named arguments of CloudDocumentService::saveNewVersion.
struct SaveNewVersionOptions {
    std::string changeDescription{DocumentRepository::kEditedChange};
    std::optional<std::string> plainText{};
};

// The way editors, generators and other features put new files and new versions into the library.
// New content is written to a file under "quorvel_created" of the application documents folder,
// becomes a local-first library document and is queued for upload, so creating works offline and
// never waits for the network. The files stay: they are the local files of those documents.
class CloudDocumentService {
public:
    static constexpr std::string_view kCreatedFolderName = "quorvel_created";
    static constexpr std::size_t kMaxFileNameLength = 120;  // UTF-16 code units
    static constexpr std::string_view kUntitled = "Untitled";
    static constexpr std::string_view kPrepareFailed = "Could not prepare the new document.";
    static constexpr std::string_view kCopyFailed = "Could not prepare the copy.";
    static constexpr std::string_view kUploadNotQueuedLog = "CloudDocumentService: upload not queued";
    static constexpr std::string_view kLocalWriteFailedLog = "CloudDocumentService: local write failed";
    static constexpr std::string_view kStarterBytesFailedLog = "CloudDocumentService: starter bytes failed";
    static constexpr std::string_view kCopyWriteFailedLog = "CloudDocumentService: copy write failed";
    static constexpr std::string_view kDesignPreviewNotKeptLog = "CloudDocumentService: design preview not kept";
    static constexpr std::string_view kDesignExtension = "qvdesign";
    static constexpr std::string_view kUnlistedPicture = "This design names a picture its file does not list.";
    static constexpr std::string_view kMissingPicture = "A picture of this design is missing, so it cannot be saved.";

    // `documentsFolder` is the platform's application documents folder. Without a starter source
    // createBlank fails as starter bytes that cannot be made. Everything borrowed must outlive the
    // service and the operations it started.
    CloudDocumentService(DocumentRepository& repository, DocumentUploadQueue enqueueUpload,
                         std::filesystem::path documentsFolder, Scheduler& scheduler, AppLogger& logger,
                         StarterBytesSource starterBytes = {});

    // A new local-first document from bytes; `extension` without the dot.
    Future<RepositoryResult<Document>> createFromBytes(std::vector<std::uint8_t> bytes, std::string extension,
                                                       std::string title, CreateFromBytesOptions options = {});
    // A new document from the starter file of a kind.
    Future<RepositoryResult<Document>> createBlank(const NewDocumentKind& kind, std::string title,
                                                   std::optional<std::string> folderId = std::nullopt);
    // A copy of a file as a new document; only the extension of `sourceFileName` is used.
    Future<RepositoryResult<Document>> saveCopy(std::vector<std::uint8_t> bytes, std::string sourceFileName,
                                                std::string title);
    // A new version of a library document (DocumentRepository::saveDocumentVersion; its
    // DocumentVersionConflict passes through).
    Future<RepositoryResult<CloudSaveResult>> saveNewVersion(std::vector<std::uint8_t> bytes, std::string documentId,
                                                             std::int64_t expectedVersion, std::string fileName,
                                                             SaveNewVersionOptions options = {});

    // A new design document: its pictures are stored under a reserved id first (discarded again
    // when creation fails), then the design file becomes a local-first document, brought to the
    // cloud at once with its preview when possible (else its queued upload retries).
    Future<RepositoryResult<DesignSaveResult>> createDesign(DocumentRepository::DesignPictures pictures,
                                                            design_format::DesignFile design, std::string plainText,
                                                            std::optional<std::vector<std::uint8_t>> previewPdf,
                                                            std::optional<std::string> studioDesignId,
                                                            std::string title);
    // A new version of a design document with its pictures and preview; DocumentVersionConflict
    // passes through as for saveNewVersion.
    Future<RepositoryResult<DesignSaveResult>> saveDesignVersion(DocumentRepository::DesignPictures pictures,
                                                                 std::string documentId, std::int64_t expectedVersion,
                                                                 design_format::DesignFile design,
                                                                 std::string plainText,
                                                                 std::optional<std::vector<std::uint8_t>> previewPdf,
                                                                 std::string title);

    // Nothing when the design's file is valid and every picture it uses is listed and given (same
    // content type and size), else the failure; the encoded file otherwise.
    static RepositoryResult<std::vector<std::uint8_t>> checkDesign(const DocumentRepository::DesignPictures& pictures,
                                                                   const design_format::DesignFile& design);

    // A title as a file name without extension: characters that file systems refuse become "-",
    // white space runs become one blank, trimmed, at most 120 characters, "Untitled" when empty.
    static std::string safeFileName(std::string_view title);

    // The folder new files go to.
    std::filesystem::path createdFolder() const;

private:
    Task<RepositoryResult<Document>> createFromBytesTask(std::vector<std::uint8_t> bytes, std::string extension,
                                                         std::string title, CreateFromBytesOptions options);
    Task<RepositoryResult<Document>> createBlankTask(NewDocumentKind kind, std::string title,
                                                     std::optional<std::string> folderId);
    Task<RepositoryResult<Document>> saveCopyTask(std::vector<std::uint8_t> bytes, std::string sourceFileName,
                                                  std::string title);
    Task<RepositoryResult<DesignSaveResult>> createDesignTask(DocumentRepository::DesignPictures pictures,
                                                              design_format::DesignFile design, std::string plainText,
                                                              std::optional<std::vector<std::uint8_t>> previewPdf,
                                                              std::optional<std::string> studioDesignId,
                                                              std::string title);
    Task<RepositoryResult<DesignSaveResult>> saveDesignVersionTask(
        DocumentRepository::DesignPictures pictures, std::string documentId, std::int64_t expectedVersion,
        design_format::DesignFile design, std::string plainText, std::optional<std::vector<std::uint8_t>> previewPdf,
        std::string title);
    Task<RepositoryResult<Document>> createLocal(std::filesystem::path path, DocumentMap metadata, std::string title,
                                                 std::optional<std::string> folderId,
                                                 std::optional<std::string> rawText,
                                                 std::optional<std::string> documentId);
    // Writes the bytes under a free name in the created folder; gives the path. Raises on failure.
    std::filesystem::path writeLocal(const std::string& fileName, const std::vector<std::uint8_t>& bytes) const;

    DocumentRepository& repository_;
    DocumentUploadQueue enqueueUpload_;
    std::filesystem::path documentsFolder_;
    Scheduler& scheduler_;
    AppLogger& logger_;
    StarterBytesSource starterBytes_;
};

// The extension of a library document's file: that of its storagePath, else of its pdfPath; none
// when neither has one.
std::optional<std::string> libraryFileExtension(const Document& document);

}  // namespace quorvel::documents
