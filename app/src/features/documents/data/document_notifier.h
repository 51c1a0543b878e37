#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/logging/app_logger.h"
#include "core/providers/ref.h"
#include "core/providers/state_notifier.h"
#include "features/documents/data/document_library_operations.h"
#include "features/documents/data/document_state.h"
#include "features/documents/data/trash_purge_outcome.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_type.h"

namespace quorvel::documents {

// The one app-wide state holder through which screens start the library operations that need a
// busy flag and a message for the user. Each operation calls one library operation (read from
// documentLibraryOperationsProvider at the start of the call), turns its result into a new
// DocumentState and hands a result back.
//
// Failures never escape: the caller learns of them through the returned message, a 0 count or
// no document, and through the state's `error`. An error raised on the way is logged as the
// warning "DocumentNotifier.<operation> failed" and becomes its userMessageFor sentence.
//
// Operations may overlap; there is no queue: each step applies its change to the state current
// at that moment, so the last writer wins. Use on the scheduler's thread.
class DocumentNotifier : public StateNotifier<DocumentState>, public std::enable_shared_from_this<DocumentNotifier> {
public:
    // The upload progress shown once the upload has started.
    static constexpr double kUploadStartedProgress = 0.3;
    // The background job of a created document.
    static constexpr std::string_view kUploadJobLabel = "Upload document";

    // `ref` reads the library's providers; the scheduler and logger must outlive the notifier.
    DocumentNotifier(Ref ref, Scheduler& scheduler, AppLogger& logger = AppLogger::shared());

    const DocumentState& documentState() const { return state(); }

    // Creates a document (all arguments passed on unchanged) as the tracked background job
    // "Upload document". Sets isUploading and the progress 0.0, 0.3, then 1.0 and currentDocument
    // on success; counts the action for the review prompt; queues the upload of a localOnly
    // document. None on failure. Never touches isLoading.
    Future<std::optional<Document>> createDocument(std::string title, DocumentType type,
                                                   DocumentCreateOptions options = {});
    // Creates a document of `typeName` (see parseDocumentType) with `content` as its raw text, in
    // the library root. Not a background job.
    Future<std::optional<Document>> createFromGeneratedContent(
        std::string content, std::string typeName, std::string title,
        std::optional<std::vector<std::string>> tags = std::nullopt);
    // currentDocument becomes the document.
    Future<void> loadDocument(std::string documentId);
    // currentDocument becomes the saved document. The failure message, or none.
    Future<std::optional<std::string>> updateDocument(Document document);
    Future<std::optional<std::string>> restoreDocument(std::string documentId);
    // Leaves isLoading alone; only a failure changes the state (its `error`).
    Future<std::optional<std::string>> toggleFavorite(std::string documentId, bool isFavorite);
    // Leaves isLoading alone; only a failure changes the state (its `error`).
    Future<void> updateTags(std::string documentId, std::vector<std::string> tags);
    // Moves the document to the trash.
    Future<std::optional<std::string>> deleteDocument(std::string documentId);
    // The number moved to the trash; 0 on failure.
    Future<int> bulkDelete(std::vector<std::string> documentIds);
    // The number deleted for good; 0 on failure.
    Future<int> cleanupExpiredTrash();
    // The number moved; 0 on failure. A count above 0 rebuilds the live library list.
    Future<int> bulkMoveToFolder(std::vector<std::string> documentIds, std::optional<std::string> folderId);
    // `error` becomes the outcome's message (none clears it).
    Future<TrashPurgeOutcome> emptyTrashWithOutcome();
    Future<std::optional<std::string>> permanentlyDeleteDocument(std::string documentId);

    // Lower-cased, the first of letter, form, contract, invoice, receipt, id and certificate that
    // equals it; anything else is other.
    static DocumentType parseDocumentType(std::string_view typeName);

private:
    // A state change applied to the state current now; dropped once the provider let go of us.
    void apply(DocumentStateChanges changes);
    // Logs the warning for `operation` and gives the user message of the error.
    std::string reportRaised(std::string_view operation, const std::exception_ptr& error);
    std::shared_ptr<DocumentLibraryOperations> repository() const;
    void countReviewAction() const;
    void queueUpload(const std::string& documentId);

    Task<std::optional<Document>> createTask(std::string title, DocumentType type, DocumentCreateOptions options);
    Task<std::optional<Document>> createFromGeneratedTask(std::string content, std::string typeName,
                                                          std::string title,
                                                          std::optional<std::vector<std::string>> tags);
    Task<void> loadTask(std::string documentId);
    Task<std::optional<std::string>> updateTask(Document document);
    Task<std::optional<std::string>> messageTask(std::string_view operation,
                                                 std::function<Future<RepositoryResult<void>>(DocumentLibraryOperations&)> call);
    Task<std::optional<std::string>> toggleFavoriteTask(std::string documentId, bool isFavorite);
    Task<void> updateTagsTask(std::string documentId, std::vector<std::string> tags);
    Task<int> countTask(std::string_view operation,
                        std::function<Future<RepositoryResult<int>>(DocumentLibraryOperations&)> call,
                        bool refreshLibraryList);
    Task<TrashPurgeOutcome> emptyTrashTask();

    Ref ref_;
    Scheduler& scheduler_;
    AppLogger& logger_;
};

}  // namespace quorvel::documents
