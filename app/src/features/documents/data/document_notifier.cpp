#include "features/documents/data/document_notifier.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/jobs/background_job.h"
#include "core/offline/survival_action_runner.h"
#include "features/documents/data/document_notifier_upload_queue.h"
#include "features/documents/data/document_providers.h"
#include "shared/errors/user_message.h"

namespace quorvel::documents {

namespace {

std::string lowerCased(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string operationLogText(std::string_view operation) {
    std::string text = "DocumentNotifier.";
    text += operation;
    text += " failed";
    return text;
}

// The text of an error for the log line; what() where there is one.
std::optional<std::string> errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& raised) {
        return std::string(raised.what());
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

DocumentNotifier::DocumentNotifier(Ref ref, Scheduler& scheduler, AppLogger& logger)
    : StateNotifier(DocumentState{}), ref_(std::move(ref)), scheduler_(scheduler), logger_(logger) {}

DocumentType DocumentNotifier::parseDocumentType(std::string_view typeName) {
    const std::string lower = lowerCased(typeName);
    for (const DocumentType candidate : {DocumentType::letter, DocumentType::form, DocumentType::contract,
                                         DocumentType::invoice, DocumentType::receipt, DocumentType::id,
                                         DocumentType::certificate}) {
        if (lower == documentTypeName(candidate)) {
            return candidate;
        }
    }
    return DocumentType::other;
}

void DocumentNotifier::apply(DocumentStateChanges changes) {
    if (!mounted()) {
        return;
    }
    setState(state().copyWith(std::move(changes)));
}

std::string DocumentNotifier::reportRaised(std::string_view operation, const std::exception_ptr& error) {
    const std::optional<std::string> text = errorText(error);
    logger_.warning(operationLogText(operation), text ? std::optional<std::string_view>(*text) : std::nullopt);
    return userMessageFor(error);
}

std::shared_ptr<DocumentLibraryOperations> DocumentNotifier::repository() const {
    auto operations = ref_.read(documentLibraryOperationsProvider);
    if (!operations) {
        throw std::logic_error("documentLibraryOperationsProvider gave no library operations");
    }
    return operations;
}

void DocumentNotifier::countReviewAction() const {
    std::shared_ptr<review::AppReviewService> review;
    try {
        review = ref_.read(documentReviewServiceProvider);
    } catch (...) {
        // Without a review service there is nothing to count; the created document stands.
        return;
    }
    if (review) {
        // Counted only: no screen is given, so no prompt appears, and nothing waits for it.
        static_cast<void>(review->recordActionAndMaybePrompt());
    }
}

void DocumentNotifier::queueUpload(const std::string& documentId) {
    try {
        ref_.read(documentUploadQueueProvider)(documentId);
    } catch (...) {
        // The document exists on this device; the queue finds local-only documents again when it
        // next discovers them, so the creation itself is not failed for this.
        const std::exception_ptr error = std::current_exception();
        const std::optional<std::string> text = errorText(error);
        logger_.warning("DocumentNotifier.createDocument: upload not queued",
                        text ? std::optional<std::string_view>(*text) : std::nullopt);
    }
}

// ---- createDocument ------------------------------------------------------------------------

Future<std::optional<Document>> DocumentNotifier::createDocument(std::string title, DocumentType type,
                                                                 DocumentCreateOptions options) {
    return createTask(std::move(title), type, std::move(options)).start(scheduler_);
}

Task<std::optional<Document>> DocumentNotifier::createTask(std::string title, DocumentType type,
                                                           DocumentCreateOptions options) {
    const auto keepAlive = shared_from_this();
    std::exception_ptr raised;
    try {
        apply({.isUploading = true, .uploadProgress = 0.0});
        apply({.uploadProgress = kUploadStartedProgress});
        std::shared_ptr<DocumentLibraryOperations> operations = repository();
        jobs::JobPayload payload = jobs::JobPayload::object();
        payload["title"] = title;
        payload["type"] = std::string(documentTypeName(type));
        Future<RepositoryResult<Document>> created = offline::survival(ref_).runJob(
            kUploadJobLabel,
            [operations, title, type, options]() mutable {
                return operations->createDocument(std::move(title), type, std::move(options));
            },
            jobs::BackgroundJobType::upload, payload);
        RepositoryResult<Document> result = co_await created;
        if (!result.ok()) {
            apply({.isUploading = false, .error = result.failure()});
            co_return std::nullopt;
        }
        Document document = std::move(result).value();
        countReviewAction();
        apply({.isUploading = false, .uploadProgress = 1.0, .currentDocument = document});
        if (document.status == DocumentStatus::localOnly) {
            queueUpload(document.id);
        }
        co_return document;
    } catch (...) {
        raised = std::current_exception();
    }
    const std::string message = reportRaised("createDocument", raised);
    apply({.isUploading = false, .error = message});
    co_return std::nullopt;
}

// ---- createFromGeneratedContent ---------------------------------------------------------------

Future<std::optional<Document>> DocumentNotifier::createFromGeneratedContent(
    std::string content, std::string typeName, std::string title, std::optional<std::vector<std::string>> tags) {
    return createFromGeneratedTask(std::move(content), std::move(typeName), std::move(title), std::move(tags))
        .start(scheduler_);
}

Task<std::optional<Document>> DocumentNotifier::createFromGeneratedTask(std::string content, std::string typeName,
                                                                        std::string title,
                                                                        std::optional<std::vector<std::string>> tags) {
    const auto keepAlive = shared_from_this();
    std::exception_ptr raised;
    try {
        apply({.isLoading = true});
        DocumentCreateOptions options;
        options.rawText = std::move(content);
        options.tags = std::move(tags);
        Future<RepositoryResult<Document>> created =
            repository()->createDocument(std::move(title), parseDocumentType(typeName), std::move(options));
        RepositoryResult<Document> result = co_await created;
        if (!result.ok()) {
            apply({.isLoading = false, .error = result.failure()});
            co_return std::nullopt;
        }
        Document document = std::move(result).value();
        apply({.isLoading = false, .currentDocument = document});
        co_return document;
    } catch (...) {
        raised = std::current_exception();
    }
    const std::string message = reportRaised("createFromGeneratedContent", raised);
    apply({.isLoading = false, .error = message});
    co_return std::nullopt;
}

// ---- loadDocument, updateDocument ------------------------------------------------------------

Future<void> DocumentNotifier::loadDocument(std::string documentId) {
    return loadTask(std::move(documentId)).start(scheduler_);
}

Task<void> DocumentNotifier::loadTask(std::string documentId) {
    const auto keepAlive = shared_from_this();
    std::exception_ptr raised;
    try {
        apply({.isLoading = true});
        Future<RepositoryResult<Document>> loaded = repository()->getDocument(std::move(documentId));
        RepositoryResult<Document> result = co_await loaded;
        if (!result.ok()) {
            apply({.isLoading = false, .error = result.failure()});
            co_return;
        }
        apply({.isLoading = false, .currentDocument = std::move(result).value()});
        co_return;
    } catch (...) {
        raised = std::current_exception();
    }
    const std::string message = reportRaised("loadDocument", raised);
    apply({.isLoading = false, .error = message});
}

Future<std::optional<std::string>> DocumentNotifier::updateDocument(Document document) {
    return updateTask(std::move(document)).start(scheduler_);
}

Task<std::optional<std::string>> DocumentNotifier::updateTask(Document document) {
    const auto keepAlive = shared_from_this();
    std::exception_ptr raised;
    try {
        apply({.isLoading = true});
        Future<RepositoryResult<Document>> saved = repository()->updateDocument(std::move(document));
        RepositoryResult<Document> result = co_await saved;
        if (!result.ok()) {
            std::string message = result.failure();
            apply({.isLoading = false, .error = message});
            co_return message;
        }
        apply({.isLoading = false, .currentDocument = std::move(result).value()});
        co_return std::nullopt;
    } catch (...) {
        raised = std::current_exception();
    }
    std::string message = reportRaised("updateDocument", raised);
    apply({.isLoading = false, .error = message});
    co_return message;
}

// ---- Operations that give a message ------------------------------------------------------------

Task<std::optional<std::string>> DocumentNotifier::messageTask(
    std::string_view operation, std::function<Future<RepositoryResult<void>>(DocumentLibraryOperations&)> call) {
    const auto keepAlive = shared_from_this();
    std::exception_ptr raised;
    try {
        apply({.isLoading = true});
        Future<RepositoryResult<void>> running = call(*repository());
        RepositoryResult<void> result = co_await running;
        if (!result.ok()) {
            std::string message = result.failure();
            apply({.isLoading = false, .error = message});
            co_return message;
        }
        apply({.isLoading = false});
        co_return std::nullopt;
    } catch (...) {
        raised = std::current_exception();
    }
    std::string message = reportRaised(operation, raised);
    apply({.isLoading = false, .error = message});
    co_return message;
}

Future<std::optional<std::string>> DocumentNotifier::restoreDocument(std::string documentId) {
    return messageTask("restoreDocument",
                       [documentId = std::move(documentId)](DocumentLibraryOperations& operations) {
                           return operations.restoreDocument(documentId);
                       })
        .start(scheduler_);
}

Future<std::optional<std::string>> DocumentNotifier::deleteDocument(std::string documentId) {
    return messageTask("deleteDocument",
                       [documentId = std::move(documentId)](DocumentLibraryOperations& operations) {
                           return operations.deleteDocument(documentId);
                       })
        .start(scheduler_);
}

Future<std::optional<std::string>> DocumentNotifier::permanentlyDeleteDocument(std::string documentId) {
    return messageTask("permanentlyDeleteDocument",
                       [documentId = std::move(documentId)](DocumentLibraryOperations& operations) {
                           return operations.permanentlyDeleteDocument(documentId);
                       })
        .start(scheduler_);
}

// ---- toggleFavorite, updateTags: no busy flag ---------------------------------------------------

Future<std::optional<std::string>> DocumentNotifier::toggleFavorite(std::string documentId, bool isFavorite) {
    return toggleFavoriteTask(std::move(documentId), isFavorite).start(scheduler_);
}

Task<std::optional<std::string>> DocumentNotifier::toggleFavoriteTask(std::string documentId, bool isFavorite) {
    const auto keepAlive = shared_from_this();
    std::exception_ptr raised;
    try {
        Future<RepositoryResult<void>> running = repository()->toggleFavorite(std::move(documentId), isFavorite);
        RepositoryResult<void> result = co_await running;
        if (!result.ok()) {
            std::string message = result.failure();
            apply({.error = message});
            co_return message;
        }
        co_return std::nullopt;
    } catch (...) {
        raised = std::current_exception();
    }
    std::string message = reportRaised("toggleFavorite", raised);
    apply({.error = message});
    co_return message;
}

Future<void> DocumentNotifier::updateTags(std::string documentId, std::vector<std::string> tags) {
    return updateTagsTask(std::move(documentId), std::move(tags)).start(scheduler_);
}

Task<void> DocumentNotifier::updateTagsTask(std::string documentId, std::vector<std::string> tags) {
    const auto keepAlive = shared_from_this();
    std::exception_ptr raised;
    try {
        Future<RepositoryResult<void>> running = repository()->updateTags(std::move(documentId), std::move(tags));
        RepositoryResult<void> result = co_await running;
        // A refused change is kept in `error` too (as toggleFavorite does), so a screen that
        // looks can tell; success leaves the state alone.
        if (!result.ok()) {
            apply({.error = result.failure()});
        }
        co_return;
    } catch (...) {
        raised = std::current_exception();
    }
    std::string message = reportRaised("updateTags", raised);
    apply({.error = message});
}

// ---- Operations that give a count --------------------------------------------------------------

Task<int> DocumentNotifier::countTask(std::string_view operation,
                                      std::function<Future<RepositoryResult<int>>(DocumentLibraryOperations&)> call,
                                      bool refreshLibraryList) {
    const auto keepAlive = shared_from_this();
    std::exception_ptr raised;
    try {
        apply({.isLoading = true});
        Future<RepositoryResult<int>> running = call(*repository());
        RepositoryResult<int> result = co_await running;
        if (!result.ok()) {
            apply({.isLoading = false, .error = result.failure()});
            co_return 0;
        }
        const int count = result.value();
        apply({.isLoading = false});
        if (refreshLibraryList && count > 0) {
            ref_.invalidate(userDocumentsProvider);
        }
        co_return count;
    } catch (...) {
        raised = std::current_exception();
    }
    const std::string message = reportRaised(operation, raised);
    apply({.isLoading = false, .error = message});
    co_return 0;
}

Future<int> DocumentNotifier::bulkDelete(std::vector<std::string> documentIds) {
    return countTask(
               "bulkDelete",
               [documentIds = std::move(documentIds)](DocumentLibraryOperations& operations) {
                   return operations.bulkDeleteDocuments(documentIds);
               },
               false)
        .start(scheduler_);
}

Future<int> DocumentNotifier::cleanupExpiredTrash() {
    return countTask(
               "cleanupExpiredTrash",
               [](DocumentLibraryOperations& operations) { return operations.cleanupExpiredTrash(); }, false)
        .start(scheduler_);
}

Future<int> DocumentNotifier::bulkMoveToFolder(std::vector<std::string> documentIds,
                                               std::optional<std::string> folderId) {
    return countTask(
               "bulkMoveToFolder",
               [documentIds = std::move(documentIds), folderId = std::move(folderId)](
                   DocumentLibraryOperations& operations) {
                   return operations.bulkMoveToFolder(documentIds, folderId);
               },
               true)
        .start(scheduler_);
}

// ---- emptyTrashWithOutcome ---------------------------------------------------------------------

Future<TrashPurgeOutcome> DocumentNotifier::emptyTrashWithOutcome() {
    return emptyTrashTask().start(scheduler_);
}

Task<TrashPurgeOutcome> DocumentNotifier::emptyTrashTask() {
    const auto keepAlive = shared_from_this();
    std::exception_ptr raised;
    try {
        apply({.isLoading = true});
        Future<TrashPurgeOutcome> running = repository()->emptyTrashWithOutcome();
        TrashPurgeOutcome outcome = co_await running;
        apply({.isLoading = false, .error = outcome.error});
        co_return outcome;
    } catch (...) {
        raised = std::current_exception();
    }
    std::string message = reportRaised("emptyTrash", raised);
    apply({.isLoading = false, .error = message});
    TrashPurgeOutcome outcome;
    outcome.error = std::move(message);
    co_return outcome;
}

}  // namespace quorvel::documents
