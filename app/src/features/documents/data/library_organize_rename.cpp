#include "features/documents/data/library_organize_rename.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "shared/utils/text_trim.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kRowsNotUpdated = "Rename: workspace rows not updated for ";

}  // namespace

LibraryDocumentRenameService::LibraryDocumentRenameService(Scheduler& scheduler, DocumentRenameOperation renameDocument,
                                                           WorkspaceRowsRenameOperation renameWorkspaceRows,
                                                           AppLogger& logger)
    : scheduler_(scheduler),
      renameDocument_(std::move(renameDocument)),
      renameWorkspaceRows_(std::move(renameWorkspaceRows)),
      logger_(logger) {}

Future<DocumentRenameResult> LibraryDocumentRenameService::rename(std::string documentId, std::string newTitle) {
    return runRename(std::move(documentId), std::move(newTitle)).start(scheduler_);
}

Task<DocumentRenameResult> LibraryDocumentRenameService::runRename(std::string documentId, std::string newTitle) {
    const std::string id(trimWhiteSpace(documentId));
    if (id.empty()) {
        co_return DocumentRenameResult(Err(DocumentRenameFailure{DocumentRenameFailureKind::notFound, std::nullopt}));
    }
    DocumentRenameResult result = co_await renameDocument_(id, newTitle);
    if (result.ok() && renameWorkspaceRows_) {
        co_await updateWorkspaceRows(id, result.value());
    }
    co_return result;
}

Task<void> LibraryDocumentRenameService::updateWorkspaceRows(std::string documentId, std::string appliedTitle) {
    std::exception_ptr failure;
    try {
        Future<std::size_t> update = renameWorkspaceRows_(documentId, appliedTitle);
        co_await update;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    const std::string message = std::string(kRowsNotUpdated) + documentId;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        logger_.warning(message, error);
    } catch (...) {
        logger_.warning(message, std::string_view("unknown error"));
    }
}

const Provider<std::shared_ptr<LibraryDocumentRenameService>> libraryDocumentRenameServiceProvider(
    "libraryDocumentRenameServiceProvider", [](Ref&) -> std::shared_ptr<LibraryDocumentRenameService> {
        throw std::logic_error("libraryDocumentRenameServiceProvider must be overridden with the rename service");
    });

}  // namespace quorvel::documents
