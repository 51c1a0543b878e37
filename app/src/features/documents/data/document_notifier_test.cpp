#include "features/documents/data/document_notifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/jobs/background_job_service.h"
#include "core/jobs/background_job_service_provider.h"
#include "core/jobs/in_memory_background_job_store.h"
#include "core/logging/app_log_buffer.h"
#include "core/logging/console_logger.h"
#include "core/logging/fake_wall_clock.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "core/review/app_review_service.h"
#include "core/providers/provider_container.h"
#include "features/documents/data/document_notifier_upload_queue.h"
#include "features/documents/data/document_providers.h"
#include "shared/errors/user_message.h"

namespace quorvel::documents {
namespace {

template <class T>
using Answer = std::function<Future<T>()>;

// Library operations whose answers each test sets; records what it was asked.
class FakeLibraryOperations final : public DocumentLibraryOperations {
public:
    explicit FakeLibraryOperations(Scheduler& scheduler) : scheduler_(scheduler) {}

    template <class T>
    Future<T> ready(T value) {
        return makeReadyFuture(scheduler_, std::move(value));
    }
    template <class T>
    Answer<T> raising(const std::string& text) {
        return [this, text] { return makeFailedFuture<T>(scheduler_, std::runtime_error(text)); };
    }
    template <class T>
    Answer<RepositoryResult<T>> refusing(const std::string& message) {
        return [this, message] { return ready(RepositoryResult<T>(Err(message))); };
    }

    Future<RepositoryResult<Document>> createDocument(std::string title, DocumentType type,
                                                      DocumentCreateOptions options) override {
        createdTitle = title;
        createdType = type;
        createdOptions = options;
        return create();
    }
    Future<RepositoryResult<Document>> getDocument(std::string documentId) override {
        calls.push_back("getDocument " + documentId);
        return get();
    }
    Future<RepositoryResult<Document>> updateDocument(Document document) override {
        calls.push_back("updateDocument " + document.id);
        return update();
    }
    Future<RepositoryResult<void>> restoreDocument(std::string documentId) override {
        calls.push_back("restoreDocument " + documentId);
        return voidAnswer();
    }
    Future<RepositoryResult<void>> toggleFavorite(std::string documentId, bool isFavorite) override {
        calls.push_back("toggleFavorite " + documentId + (isFavorite ? " on" : " off"));
        return voidAnswer();
    }
    Future<RepositoryResult<void>> updateTags(std::string documentId, std::vector<std::string> tags) override {
        calls.push_back("updateTags " + documentId + " " + std::to_string(tags.size()));
        return voidAnswer();
    }
    Future<RepositoryResult<void>> deleteDocument(std::string documentId) override {
        calls.push_back("deleteDocument " + documentId);
        return voidAnswer();
    }
    Future<RepositoryResult<int>> bulkDeleteDocuments(std::vector<std::string> documentIds) override {
        calls.push_back("bulkDeleteDocuments " + std::to_string(documentIds.size()));
        return count();
    }
    Future<RepositoryResult<int>> cleanupExpiredTrash() override {
        calls.push_back("cleanupExpiredTrash");
        return count();
    }
    Future<TrashPurgeOutcome> emptyTrashWithOutcome() override {
        calls.push_back("emptyTrashWithOutcome");
        return purge();
    }
    Future<RepositoryResult<void>> permanentlyDeleteDocument(std::string documentId) override {
        calls.push_back("permanentlyDeleteDocument " + documentId);
        return voidAnswer();
    }
    Future<RepositoryResult<int>> bulkMoveToFolder(std::vector<std::string> documentIds,
                                                   std::optional<std::string> folderId) override {
        calls.push_back("bulkMoveToFolder " + std::to_string(documentIds.size()) + " " + folderId.value_or("<root>"));
        return count();
    }

    Answer<RepositoryResult<Document>> create = [this] { return ready(RepositoryResult<Document>(Ok(Document{}))); };
    Answer<RepositoryResult<Document>> get = [this] { return ready(RepositoryResult<Document>(Ok(Document{}))); };
    Answer<RepositoryResult<Document>> update = [this] { return ready(RepositoryResult<Document>(Ok(Document{}))); };
    Answer<RepositoryResult<void>> voidAnswer = [this] { return ready(RepositoryResult<void>(Ok())); };
    Answer<RepositoryResult<int>> count = [this] { return ready(RepositoryResult<int>(Ok(0))); };
    Answer<TrashPurgeOutcome> purge = [this] { return ready(TrashPurgeOutcome{}); };

    std::vector<std::string> calls;
    std::string createdTitle;
    DocumentType createdType = DocumentType::other;
    DocumentCreateOptions createdOptions;

private:
    Scheduler& scheduler_;
};

// A store that opens nothing: the notifier never shows the prompt anyway.
class ClosedReviewStore final : public review::ReviewStoreGateway {
public:
    explicit ClosedReviewStore(Scheduler& scheduler) : scheduler_(scheduler) {}
    Future<bool> openUrl(const std::string&, links::LaunchMode) override { return makeReadyFuture(scheduler_, false); }
    Future<void> openStoreListing() override { return makeReadyFuture(scheduler_); }

private:
    Scheduler& scheduler_;
};

Document documentWith(std::string id, DocumentStatus status = DocumentStatus::completed) {
    Document document;
    document.id = std::move(id);
    document.userId = "alice";
    document.title = "Lease";
    document.status = status;
    return document;
}

class DocumentNotifierTest : public ::testing::Test {
protected:
    DocumentNotifierTest() {
        environment.scheduler = &scheduler;
        container = std::make_unique<ProviderContainer>(scheduler, overrides());
        subscription = container->listen(documentNotifierProvider,
                                          [this](const std::optional<DocumentState>&, const DocumentState& next) {
                                              states.push_back(next);
                                          });
    }

    std::vector<Override> overrides() {
        return {
            documentLibraryEnvironmentProvider.overrideWithValue(environment),
            documentLibraryOperationsProvider.overrideWith(
                [this](Ref&) -> std::shared_ptr<DocumentLibraryOperations> { return operations; }),
            documentUploadQueueProvider.overrideWithValue(
                [this](const std::string& documentId) { queuedUploads.push_back(documentId); }),
            documentNotifierProvider.overrideWith(
                [this](Ref& ref) { return std::make_shared<DocumentNotifier>(ref, scheduler, logger); }),
            userDocumentsProvider.overrideWith([this](Ref&) {
                ++libraryListBuilds;
                libraryLists.push_back(std::make_unique<StreamController<std::vector<Document>>>(scheduler));
                return libraryLists.back()->stream();
            }),
            jobs::backgroundJobServiceProvider.overrideWith(
                [this](Ref&) -> std::shared_ptr<jobs::BackgroundJobService> { return jobService; }),
        };
    }

    std::shared_ptr<DocumentNotifier> notifier() { return container->read(documentNotifierProvider.notifier()); }
    DocumentState state() { return container->read(documentNotifierProvider); }

    template <class T>
    T settle(Future<T> future) {
        scheduler.runUntilIdle();
        EXPECT_TRUE(future.isReady());
        return future.value();
    }
    void settle(Future<void> future) {
        scheduler.runUntilIdle();
        EXPECT_TRUE(future.isReady());
        future.value();
    }

    // Leaves an earlier failure in the state.
    void failOnce() {
        operations->get = operations->refusing<Document>("Earlier failure");
        settle(notifier()->loadDocument("doc-0"));
        operations->get = [this] { return operations->ready(RepositoryResult<Document>(Ok(documentWith("doc-0")))); };
        ASSERT_EQ(state().error, "Earlier failure");
    }

    bool logged(const std::string& line) const {
        for (const std::string& entry : ring.recent()) {
            if (entry.find(line) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    ManualScheduler scheduler;
    DocumentLibraryEnvironment environment;
    std::shared_ptr<FakeLibraryOperations> operations = std::make_shared<FakeLibraryOperations>(scheduler);
    std::shared_ptr<jobs::BackgroundJobService> jobService;
    std::vector<std::string> queuedUploads;
    int libraryListBuilds = 0;
    std::vector<std::unique_ptr<StreamController<std::vector<Document>>>> libraryLists;
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogBuffer ring;
    AppLogger logger{ring, consoleLogger};
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription subscription;
    std::vector<DocumentState> states;
};

// ---- createDocument ----------------------------------------------------------------------------

TEST_F(DocumentNotifierTest, CreateReportsProgressThenTheDocumentAndQueuesALocalOnlyUpload) {
    const Document created = documentWith("doc-1", DocumentStatus::localOnly);
    operations->create = [&] { return operations->ready(RepositoryResult<Document>(Ok(created))); };
    DocumentCreateOptions options;
    options.folderId = "folder-7";
    options.rawText = "Rent: 900";
    options.tags = std::vector<std::string>{"home"};
    options.autoProcessed = true;

    const std::optional<Document> result =
        settle(notifier()->createDocument("Lease", DocumentType::contract, options));

    EXPECT_EQ(result, created);
    EXPECT_EQ(operations->createdTitle, "Lease");
    EXPECT_EQ(operations->createdType, DocumentType::contract);
    EXPECT_EQ(operations->createdOptions, options);
    ASSERT_EQ(states.size(), 3U);
    EXPECT_TRUE(states[0].isUploading);
    EXPECT_EQ(states[0].uploadProgress, 0.0);
    EXPECT_TRUE(states[1].isUploading);
    EXPECT_EQ(states[1].uploadProgress, 0.3);
    EXPECT_FALSE(states[2].isUploading);
    EXPECT_EQ(states[2].uploadProgress, 1.0);
    EXPECT_EQ(states[2].currentDocument, created);
    for (const DocumentState& seen : states) {
        EXPECT_FALSE(seen.isLoading);
    }
    EXPECT_EQ(queuedUploads, std::vector<std::string>{"doc-1"});
}

TEST_F(DocumentNotifierTest, CreateOfACloudDocumentQueuesNothing) {
    operations->create = [&] { return operations->ready(RepositoryResult<Document>(Ok(documentWith("doc-2")))); };
    settle(notifier()->createDocument("Lease", DocumentType::contract));
    EXPECT_TRUE(queuedUploads.empty());
}

TEST_F(DocumentNotifierTest, CreateFailureStopsTheUploadAtItsProgressWithTheMessage) {
    operations->get = [this] { return operations->ready(RepositoryResult<Document>(Ok(documentWith("doc-0")))); };
    settle(notifier()->loadDocument("doc-0"));
    operations->create = operations->refusing<Document>("This file is too large");

    const std::optional<Document> result = settle(notifier()->createDocument("Lease", DocumentType::contract));

    EXPECT_FALSE(result.has_value());
    const DocumentState after = state();
    EXPECT_FALSE(after.isUploading);
    EXPECT_EQ(after.uploadProgress, 0.3);
    EXPECT_EQ(after.error, "This file is too large");
    EXPECT_EQ(after.currentDocument, documentWith("doc-0")) << "an earlier document stays";
    EXPECT_TRUE(queuedUploads.empty());
}

TEST_F(DocumentNotifierTest, CreateErrorIsLoggedAndBecomesTheUserMessage) {
    operations->create = operations->raising<RepositoryResult<Document>>("The storage service went away");

    const std::optional<Document> result = settle(notifier()->createDocument("Lease", DocumentType::contract));

    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(state().isUploading);
    EXPECT_EQ(state().error,
              userMessageFor(std::make_exception_ptr(std::runtime_error("The storage service went away"))));
    EXPECT_TRUE(logged("DocumentNotifier.createDocument failed"));
}

TEST_F(DocumentNotifierTest, CreateRunsAsATrackedUploadJob) {
    jobService = std::make_shared<jobs::BackgroundJobService>(
        std::make_shared<jobs::InMemoryBackgroundJobStore>(scheduler), scheduler);
    settle(jobService->load());
    operations->create = [&] { return operations->ready(RepositoryResult<Document>(Ok(documentWith("doc-3")))); };

    settle(notifier()->createDocument("Lease", DocumentType::invoice));

    const std::vector<jobs::BackgroundJob> recorded = jobService->jobs();
    ASSERT_EQ(recorded.size(), 1U);
    EXPECT_EQ(recorded[0].type, jobs::BackgroundJobType::upload);
    EXPECT_EQ(recorded[0].status, jobs::BackgroundJobStatus::succeeded);
    EXPECT_EQ(recorded[0].payload.value("title", ""), "Lease");
    EXPECT_EQ(recorded[0].payload.value("type", ""), "invoice");
    EXPECT_EQ(recorded[0].payload.value("description", ""), "Upload document");
}

TEST_F(DocumentNotifierTest, ASuccessfulCreateCountsForTheReviewPromptAndAFailedOneDoesNot) {
    InMemoryPreferencesStore preferences(scheduler);
    FakeWallClock clock(WallClock::TimePoint(std::chrono::seconds(1'800'000'000)));
    auto review = std::make_shared<review::AppReviewService>(std::make_shared<ClosedReviewStore>(scheduler),
                                                             review::kDesktopReviewPlatform, review::ReviewLinks{},
                                                             preferences, scheduler, clock, logger);
    container = std::make_unique<ProviderContainer>(
        scheduler, [&] {
            std::vector<Override> all = overrides();
            all.push_back(documentReviewServiceProvider.overrideWithValue(review));
            return all;
        }());
    const auto actionCount = [&] {
        return settle(preferences.getInt(std::string(review::kReviewActionCountKey))).value_or(0);
    };

    settle(notifier()->createDocument("Lease", DocumentType::contract));
    EXPECT_EQ(actionCount(), 1);

    operations->create = operations->refusing<Document>("Could not create");
    settle(notifier()->createDocument("Lease", DocumentType::contract));
    EXPECT_EQ(actionCount(), 1);
    EXPECT_FALSE(review->showing());
}

// ---- createFromGeneratedContent ----------------------------------------------------------------

TEST_F(DocumentNotifierTest, GeneratedContentParsesTheTypeName) {
    struct Row {
        const char* typeName;
        DocumentType expected;
    };
    const Row rows[] = {
        {"Invoice", DocumentType::invoice}, {"receipts", DocumentType::other}, {"ID", DocumentType::id},
        {"letter", DocumentType::letter},   {"CERTIFICATE", DocumentType::certificate},
        {"", DocumentType::other},          {"other", DocumentType::other},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DocumentNotifier::parseDocumentType(row.typeName), row.expected) << row.typeName;
    }
}

TEST_F(DocumentNotifierTest, GeneratedContentBecomesTheRawTextOfADocumentInTheRoot) {
    const Document created = documentWith("doc-4");
    operations->create = [&] { return operations->ready(RepositoryResult<Document>(Ok(created))); };

    const std::optional<Document> result = settle(notifier()->createFromGeneratedContent(
        "Dear landlord,", "Letter", "Notice", std::vector<std::string>{"ai"}));

    EXPECT_EQ(result, created);
    EXPECT_EQ(operations->createdTitle, "Notice");
    EXPECT_EQ(operations->createdType, DocumentType::letter);
    EXPECT_EQ(operations->createdOptions.rawText, "Dear landlord,");
    EXPECT_EQ(operations->createdOptions.tags, std::vector<std::string>{"ai"});
    EXPECT_FALSE(operations->createdOptions.folderId.has_value());
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().currentDocument, created);
    EXPECT_TRUE(jobService == nullptr);
}

TEST_F(DocumentNotifierTest, GeneratedContentFailuresGiveNoDocument) {
    operations->create = operations->refusing<Document>("Could not save");
    EXPECT_FALSE(settle(notifier()->createFromGeneratedContent("x", "form", "Form")).has_value());
    EXPECT_EQ(state().error, "Could not save");
    EXPECT_FALSE(state().isLoading);

    operations->create = operations->raising<RepositoryResult<Document>>("The database is locked right now");
    EXPECT_FALSE(settle(notifier()->createFromGeneratedContent("x", "form", "Form")).has_value());
    EXPECT_TRUE(logged("DocumentNotifier.createFromGeneratedContent failed"));
}

// ---- loadDocument, updateDocument --------------------------------------------------------------

TEST_F(DocumentNotifierTest, LoadAfterAFailureClearsTheMessageAndSetsTheDocument) {
    failOnce();
    settle(notifier()->loadDocument("doc-0"));
    EXPECT_FALSE(state().error.has_value());
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().currentDocument, documentWith("doc-0"));
}

TEST_F(DocumentNotifierTest, UpdateKeepsTheSavedDocument) {
    Document saved = documentWith("doc-5");
    saved.title = "Saved title";
    operations->update = [&] { return operations->ready(RepositoryResult<Document>(Ok(saved))); };

    EXPECT_EQ(settle(notifier()->updateDocument(documentWith("doc-5"))), std::nullopt);
    EXPECT_EQ(state().currentDocument, saved);
}

// ---- Operations that give a message ------------------------------------------------------------

TEST_F(DocumentNotifierTest, MessageOperationsReportFailuresAndClearThemOnSuccess) {
    struct Row {
        const char* name;
        std::function<Future<std::optional<std::string>>(DocumentNotifier&)> run;
        std::string call;
        bool refusalFromUpdate;
    };
    const std::vector<Row> rows = {
        {"restoreDocument", [](DocumentNotifier& n) { return n.restoreDocument("d1"); }, "restoreDocument d1", false},
        {"deleteDocument", [](DocumentNotifier& n) { return n.deleteDocument("d1"); }, "deleteDocument d1", false},
        {"permanentlyDeleteDocument", [](DocumentNotifier& n) { return n.permanentlyDeleteDocument("d1"); },
         "permanentlyDeleteDocument d1", false},
        {"updateDocument", [](DocumentNotifier& n) { return n.updateDocument(documentWith("d1")); },
         "updateDocument d1", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        operations->calls.clear();
        operations->voidAnswer = operations->refusing<void>("Refused: " + std::string(row.name));
        operations->update = operations->refusing<Document>("Refused: " + std::string(row.name));

        EXPECT_EQ(settle(row.run(*notifier())), "Refused: " + std::string(row.name));
        EXPECT_EQ(state().error, "Refused: " + std::string(row.name));
        EXPECT_FALSE(state().isLoading);
        EXPECT_EQ(operations->calls, std::vector<std::string>{row.call});

        operations->voidAnswer = [this] { return operations->ready(RepositoryResult<void>(Ok())); };
        operations->update = [this] { return operations->ready(RepositoryResult<Document>(Ok(documentWith("d1")))); };
        EXPECT_EQ(settle(row.run(*notifier())), std::nullopt);
        EXPECT_FALSE(state().error.has_value());

        operations->voidAnswer = operations->raising<RepositoryResult<void>>("The connection was reset by the peer");
        operations->update = operations->raising<RepositoryResult<Document>>("The connection was reset by the peer");
        const std::optional<std::string> message = settle(row.run(*notifier()));
        EXPECT_TRUE(message.has_value());
        EXPECT_EQ(state().error, message);
        EXPECT_FALSE(state().isLoading);
        EXPECT_TRUE(logged("DocumentNotifier." + std::string(row.name) + " failed"));
    }
}

TEST_F(DocumentNotifierTest, LoadingFlagIsSetWhileTheRepositoryWorks) {
    Promise<RepositoryResult<void>> pending(scheduler);
    operations->voidAnswer = [&] { return pending.future(); };
    Future<std::optional<std::string>> running = notifier()->deleteDocument("d1");
    scheduler.runUntilIdle();
    EXPECT_TRUE(state().isLoading);
    pending.setValue(RepositoryResult<void>(Ok()));
    EXPECT_EQ(settle(running), std::nullopt);
    EXPECT_FALSE(state().isLoading);
}

TEST_F(DocumentNotifierTest, MissingLibraryOperationsBecomeAMessageNotAThrow) {
    container = std::make_unique<ProviderContainer>(
        scheduler, std::vector<Override>{
                       documentLibraryEnvironmentProvider.overrideWithValue(environment),
                       documentNotifierProvider.overrideWith(
                           [this](Ref& ref) { return std::make_shared<DocumentNotifier>(ref, scheduler, logger); }),
                   });
    const std::optional<std::string> message = settle(notifier()->restoreDocument("d1"));
    EXPECT_TRUE(message.has_value());
    EXPECT_EQ(state().error, message);
    EXPECT_FALSE(state().isLoading);
}

// ---- toggleFavorite, updateTags ------------------------------------------------------------------

TEST_F(DocumentNotifierTest, FavoriteSuccessChangesNothingAndKeepsAnEarlierMessage) {
    failOnce();
    const std::size_t before = states.size();
    EXPECT_EQ(settle(notifier()->toggleFavorite("d1", true)), std::nullopt);
    EXPECT_EQ(states.size(), before);
    EXPECT_EQ(state().error, "Earlier failure");
    EXPECT_EQ(operations->calls.back(), "toggleFavorite d1 on");
}

TEST_F(DocumentNotifierTest, FavoriteFailureSetsOnlyTheMessage) {
    settle(notifier()->loadDocument("doc-0"));
    const DocumentState before = state();
    operations->voidAnswer = operations->refusing<void>("Could not update favorite");

    EXPECT_EQ(settle(notifier()->toggleFavorite("d1", false)), "Could not update favorite");
    DocumentState expected = before;
    expected.error = "Could not update favorite";
    EXPECT_EQ(state(), expected);
    ASSERT_FALSE(states.empty());
    EXPECT_FALSE(states.back().isLoading);
}

TEST_F(DocumentNotifierTest, TagFailuresReachTheMessageWithoutTheBusyFlag) {
    operations->voidAnswer = operations->raising<RepositoryResult<void>>("The tag index is not reachable now");
    settle(notifier()->updateTags("d1", {"a", "b"}));
    EXPECT_TRUE(state().error.has_value());
    EXPECT_TRUE(logged("DocumentNotifier.updateTags failed"));
    for (const DocumentState& seen : states) {
        EXPECT_FALSE(seen.isLoading);
    }

    operations->voidAnswer = operations->refusing<void>("Could not update tags");
    settle(notifier()->updateTags("d1", {"a"}));
    EXPECT_EQ(state().error, "Could not update tags");
}

// ---- Operations that give a count ----------------------------------------------------------------

TEST_F(DocumentNotifierTest, CountOperationsGiveZeroOnFailure) {
    struct Row {
        const char* name;
        std::function<Future<int>(DocumentNotifier&)> run;
    };
    const std::vector<Row> rows = {
        {"bulkDelete", [](DocumentNotifier& n) { return n.bulkDelete({"a", "b"}); }},
        {"cleanupExpiredTrash", [](DocumentNotifier& n) { return n.cleanupExpiredTrash(); }},
        {"bulkMoveToFolder", [](DocumentNotifier& n) { return n.bulkMoveToFolder({"a", "b"}, "f1"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        operations->count = [this] { return operations->ready(RepositoryResult<int>(Ok(2))); };
        EXPECT_EQ(settle(row.run(*notifier())), 2);
        EXPECT_FALSE(state().error.has_value());
        EXPECT_FALSE(state().isLoading);

        operations->count = operations->refusing<int>("Cannot delete \"Lease\" while legal hold is active");
        EXPECT_EQ(settle(row.run(*notifier())), 0);
        EXPECT_EQ(state().error, "Cannot delete \"Lease\" while legal hold is active");
        EXPECT_FALSE(state().isLoading);

        operations->count = operations->raising<RepositoryResult<int>>("The batch write was aborted");
        EXPECT_EQ(settle(row.run(*notifier())), 0);
        EXPECT_TRUE(state().error.has_value());
        EXPECT_TRUE(logged("DocumentNotifier." + std::string(row.name) + " failed"));
    }
}

TEST_F(DocumentNotifierTest, MovingDocumentsRebuildsTheLibraryListOnlyWhenSomethingMoved) {
    ProviderSubscription library =
        container->listen(userDocumentsProvider, [](const auto&, const auto&) {}, FireImmediately::No);
    ASSERT_EQ(libraryListBuilds, 1);

    operations->count = [this] { return operations->ready(RepositoryResult<int>(Ok(0))); };
    EXPECT_EQ(settle(notifier()->bulkMoveToFolder({"a"}, std::nullopt)), 0);
    EXPECT_EQ(libraryListBuilds, 1);
    EXPECT_EQ(operations->calls.back(), "bulkMoveToFolder 1 <root>");

    operations->count = [this] { return operations->ready(RepositoryResult<int>(Ok(1))); };
    EXPECT_EQ(settle(notifier()->bulkMoveToFolder({"a"}, "f2")), 1);
    EXPECT_EQ(libraryListBuilds, 2);

    EXPECT_EQ(settle(notifier()->bulkDelete({"a"})), 1);
    EXPECT_EQ(libraryListBuilds, 2) << "only a move rebuilds the list";
}

// ---- emptyTrashWithOutcome -------------------------------------------------------------------------

TEST_F(DocumentNotifierTest, EmptyingTheTrashCarriesTheOutcomeMessage) {
    failOnce();
    TrashPurgeOutcome clean;
    clean.deletedCount = 3;
    operations->purge = [&] { return operations->ready(clean); };
    EXPECT_EQ(settle(notifier()->emptyTrashWithOutcome()), clean);
    EXPECT_FALSE(state().error.has_value());
    EXPECT_FALSE(state().isLoading);

    TrashPurgeOutcome held;
    held.deletedCount = 1;
    held.notDeletedCount = 2;
    held.reason = TrashNotDeletedReason::legalHold;
    held.error = "2 documents are on legal hold";
    operations->purge = [&] { return operations->ready(held); };
    EXPECT_EQ(settle(notifier()->emptyTrashWithOutcome()), held);
    EXPECT_EQ(state().error, "2 documents are on legal hold");
}

TEST_F(DocumentNotifierTest, EmptyingTheTrashTurnsAnErrorIntoAnEmptyOutcome) {
    operations->purge = operations->raising<TrashPurgeOutcome>("The function call timed out after a while");
    const TrashPurgeOutcome outcome = settle(notifier()->emptyTrashWithOutcome());
    EXPECT_EQ(outcome.deletedCount, 0);
    EXPECT_EQ(outcome.notDeletedCount, 0);
    EXPECT_EQ(outcome.failedCount, 0);
    EXPECT_FALSE(outcome.reason.has_value());
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(state().error, outcome.error);
    EXPECT_TRUE(logged("DocumentNotifier.emptyTrash failed"));
}

// ---- Overlap ---------------------------------------------------------------------------------------

TEST_F(DocumentNotifierTest, OverlappingOperationsLetTheLastWriterWin) {
    Promise<RepositoryResult<void>> slow(scheduler);
    operations->voidAnswer = [&] { return slow.future(); };
    Future<std::optional<std::string>> restoring = notifier()->restoreDocument("d1");
    scheduler.runUntilIdle();

    operations->count = operations->refusing<int>("Could not delete documents");
    EXPECT_EQ(settle(notifier()->bulkDelete({"d2"})), 0);
    EXPECT_FALSE(state().isLoading) << "the second operation cleared the first one's flag";
    EXPECT_EQ(state().error, "Could not delete documents");

    slow.setValue(RepositoryResult<void>(Ok()));
    EXPECT_EQ(settle(restoring), std::nullopt);
    EXPECT_FALSE(state().error.has_value()) << "the first one's success cleared the second one's message";
}

}  // namespace
}  // namespace quorvel::documents
