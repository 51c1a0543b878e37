#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/async/future.h"
#include "core/async/result.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/logging/app_logger.h"
#include "core/providers/provider.h"
#include "features/documents/domain/document_rename_failure.h"

namespace quorvel::documents {

// The title now stored, or why the rename did not happen.
using DocumentRenameResult = Result<std::string, DocumentRenameFailure>;

// Renames one document in the library: the document id and the title the user typed in, the
// applied title out. DocumentRepository::renameDocument has this shape.
using DocumentRenameOperation =
    std::function<Future<DocumentRenameResult>(const std::string& documentId, const std::string& typedTitle)>;

// Brings the titles of a document's rows in the user's workspaces into line; answers how many
// workspaces changed. WorkspaceStore::renameLibraryRows, counted, has this shape.
using WorkspaceRowsRenameOperation =
    std::function<Future<std::size_t>(const std::string& documentId, const std::string& appliedTitle)>;

// The one entry point of the library's rename dialog: renames through the repository, then
// updates the workspace rows. A failed row update is logged and never undoes or fails the rename.
// The scheduler and logger are borrowed and must outlive the service.
class LibraryDocumentRenameService {
public:
    LibraryDocumentRenameService(Scheduler& scheduler, DocumentRenameOperation renameDocument,
                                 WorkspaceRowsRenameOperation renameWorkspaceRows = {},
                                 AppLogger& logger = AppLogger::shared());

    // A blank id answers notFound without calling anything; otherwise the repository's answer,
    // unchanged (the repository trims and checks the title itself).
    Future<DocumentRenameResult> rename(std::string documentId, std::string newTitle);

private:
    Task<DocumentRenameResult> runRename(std::string documentId, std::string newTitle);
    Task<void> updateWorkspaceRows(std::string documentId, std::string appliedTitle);

    Scheduler& scheduler_;
    DocumentRenameOperation renameDocument_;
    WorkspaceRowsRenameOperation renameWorkspaceRows_;
    AppLogger& logger_;
};

// The app's rename service over DocumentRepository::renameDocument and the workspace store's row
// rename. Must be overridden.
extern const Provider<std::shared_ptr<LibraryDocumentRenameService>> libraryDocumentRenameServiceProvider;

}  // namespace quorvel::documents
