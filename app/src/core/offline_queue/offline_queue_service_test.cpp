#include "core/offline_queue/offline_queue_service.h"

#include "core/async/manual_scheduler.h"
#include "core/connectivity/fake_connectivity_plugin.h"
#include "core/offline_queue/fake_offline_document_library.h"
#include "core/offline_queue/fake_upload_job_recorder.h"
#include "core/preferences/fake_preferences_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kKey(OfflineQueueService::kStorageKey);

std::exception_ptr failure(const char* text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

// A queue over fakes: connectivity through a fake plugin, the preferences, the library, the
// job history and the cloud signal are all steerable; the clock stands still.
class OfflineQueueServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        plugin->answerChecksWith({ConnectionKind::none});
        library->signIn("user-1");
    }

    std::shared_ptr<OfflineQueueService> makeService(bool withJobs = true) {
        OfflineQueueService::Dependencies deps;
        deps.connectivity = connectivity;
        deps.preferences = preferences;
        deps.library = library;
        deps.jobs = withJobs ? jobs : nullptr;
        deps.cloudSettled = [this] {
            ++cloudWaits;
            return makeReadyFuture(scheduler, cloudUp);
        };
        deps.clock = [] { return *parseLocalDateTime("2024-03-05T14:07:09.250"); };
        deps.warn = [this](std::string_view message, std::string_view) { warnings.emplace_back(message); };
        auto service = OfflineQueueService::create(scheduler, std::move(deps));
        counts = std::make_shared<std::vector<std::size_t>>();
        countSubscription = service->pendingCountStream().listen([sink = counts](const std::size_t& n) {
            sink->push_back(n);
        });
        return service;
    }

    void connect() {
        plugin->report({ConnectionKind::wifi});
        settle();
    }
    void disconnect() {
        plugin->report({ConnectionKind::none});
        settle();
    }
    void settle() { scheduler.runUntilIdle(); }

    void store(const std::string& json) { preferences->backing().set(kKey, json); }
    std::optional<std::string> stored() const {
        const auto& values = preferences->backing().values();
        const auto found = values.find(kKey);
        if (found == values.end()) {
            return std::nullopt;
        }
        return std::get<std::string>(found->second);
    }
    std::size_t storedCount() const {
        const auto text = stored();
        return text ? decodePendingQueue(*text, [](std::string_view, std::string_view) {}).size() : 0;
    }

    static std::vector<std::string> ids(const OfflineQueueService& service) {
        std::vector<std::string> out;
        for (const auto& operation : service.pendingOperations()) {
            out.push_back(operation.id);
        }
        return out;
    }
    static std::vector<std::int64_t> retries(const OfflineQueueService& service) {
        std::vector<std::int64_t> out;
        for (const auto& operation : service.pendingOperations()) {
            out.push_back(operation.retryCount);
        }
        return out;
    }

    static CachedDocument document(std::string id, CachedDocumentStatus status,
                                   nlohmann::json metadata = nullptr) {
        return CachedDocument{std::move(id), status, std::move(metadata)};
    }

    ManualScheduler scheduler;
    std::shared_ptr<FakeConnectivityPlugin> plugin = std::make_shared<FakeConnectivityPlugin>(scheduler);
    std::shared_ptr<ConnectivityService> connectivity = std::make_shared<ConnectivityService>(
        scheduler, plugin, [this] { return makeReadyFuture(scheduler, ConnectionKinds{ConnectionKind::none}); },
        [](std::string_view) {});
    std::shared_ptr<FakePreferencesStore> preferences = std::make_shared<FakePreferencesStore>(scheduler);
    std::shared_ptr<FakeOfflineDocumentLibrary> library = std::make_shared<FakeOfflineDocumentLibrary>(scheduler);
    std::shared_ptr<FakeUploadJobRecorder> jobs = std::make_shared<FakeUploadJobRecorder>(scheduler);
    bool cloudUp = true;
    int cloudWaits = 0;
    std::vector<std::string> warnings;
    std::shared_ptr<std::vector<std::size_t>> counts;
    Subscription countSubscription;
};

const std::string kStoredUpload7 =
    R"({"id":"document-upload-7","type":"fileUpload","description":"Upload document 7",)"
    R"("payload":{"documentId":"7"},"createdAt":"2024-03-05T14:07:09.250","retryCount":0})";

TEST_F(OfflineQueueServiceTest, EnqueueingADocumentTwiceQueuesOneUpload) {
    auto service = makeService();
    service->enqueueDocumentUpload("7");
    settle();
    service->enqueueDocumentUpload("7");
    settle();

    EXPECT_THAT(ids(*service), ElementsAre("document-upload-7"));
    EXPECT_EQ(stored(), "[" + kStoredUpload7 + "]");
    EXPECT_THAT(*counts, ElementsAre(1));
    EXPECT_THAT(library->syncCalls(), IsEmpty());  // offline: nothing runs
}

TEST_F(OfflineQueueServiceTest, OverlappingEnqueuesOfOneDocumentCollapse) {
    auto service = makeService();
    settle();
    auto first = service->enqueueDocumentUpload("7");
    auto second = service->enqueueDocumentUpload("7");
    settle();

    EXPECT_TRUE(first.hasValue());
    EXPECT_TRUE(second.hasValue());
    EXPECT_THAT(ids(*service), ElementsAre("document-upload-7"));
}

TEST_F(OfflineQueueServiceTest, TheQueueSurvivesARestart) {
    {
        auto service = makeService();
        service->enqueueDocumentUpload("a");
        service->enqueueDocumentUpload("b");
        settle();
        service->dispose();
    }
    auto restarted = makeService();
    settle();

    EXPECT_THAT(ids(*restarted), ElementsAre("document-upload-a", "document-upload-b"));
    EXPECT_THAT(*counts, ElementsAre(2));
}

TEST_F(OfflineQueueServiceTest, AStoredQueueWithAnUnreadableEntryKeepsTheOthers) {
    store(R"([{"id":"one","type":"fileUpload","description":"d","payload":{"documentId":"1"},"createdAt":"2024-03-05"},)"
          R"({"id":"two","type":"fileUpload","description":"d","createdAt":"2024-03-05"},)"
          R"({"id":"three","type":"cloudFunction","description":"d","payload":{},"createdAt":"2024-03-05"}])");
    auto service = makeService();
    settle();

    EXPECT_THAT(ids(*service), ElementsAre("one", "three"));
    EXPECT_THAT(warnings, ElementsAre("OfflineQueue: skipped an unreadable entry"));
}

TEST_F(OfflineQueueServiceTest, CorruptStoredDataLoadsAnEmptyQueue) {
    for (const PreferenceValue& value : {PreferenceValue(std::string("{oops")), PreferenceValue(std::int64_t{4})}) {
        preferences->backing().set(kKey, value);
        auto service = makeService();
        settle();
        EXPECT_TRUE(service->ready().hasValue());
        EXPECT_THAT(ids(*service), IsEmpty());
        service->dispose();
    }
    EXPECT_THAT(warnings, ElementsAre("OfflineQueue: stored queue is not JSON"));
}

TEST_F(OfflineQueueServiceTest, AFailedReadStillEndsTheLoad) {
    preferences->setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
    library->setCachedDocuments("user-1", {document("d", CachedDocumentStatus::localOnly)});
    auto service = makeService();
    settle();

    EXPECT_TRUE(service->ready().hasValue());
    EXPECT_THAT(ids(*service), IsEmpty());  // discovery waits for the next sign-in
}

TEST_F(OfflineQueueServiceTest, ARetryLaterUploadStaysAndItsCountResetsOnReconnect) {
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    library->setDefaultSyncAnswer(LocalDocumentSync::retryLater);
    auto service = makeService();
    service->enqueueDocumentUpload("7");
    settle();
    service->discoverLocalOnlyDocuments();  // each call starts another run
    settle();
    service->discoverLocalOnlyDocuments();
    settle();

    EXPECT_THAT(library->syncCalls(), ElementsAre("7", "7", "7"));
    EXPECT_THAT(retries(*service), ElementsAre(3));
    EXPECT_NE(stored()->find(R"("retryCount":3)"), std::string::npos);

    disconnect();
    library->holdSyncs(true);
    connect();
    EXPECT_THAT(retries(*service), ElementsAre(0));  // reset before the next run asks again
    EXPECT_EQ(library->heldSyncCount(), 1U);
    library->releaseHeldSyncs();
    settle();
    EXPECT_THAT(retries(*service), ElementsAre(1));
}

TEST_F(OfflineQueueServiceTest, AQueuedCloudFunctionLeavesOnTheFirstRunWithoutAnyCall) {
    store(R"([{"id":"call","type":"cloudFunction","description":"d","payload":{"x":1},"createdAt":"2024-03-05"}])");
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    auto service = makeService();
    settle();

    EXPECT_THAT(ids(*service), IsEmpty());
    EXPECT_THAT(library->syncCalls(), IsEmpty());
    EXPECT_THAT(jobs->jobs(), IsEmpty());
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(OfflineQueueServiceTest, EachSyncAnswerDecidesTheQueueAndTheJob) {
    struct Row {
        LocalDocumentSync answer;
        bool staysQueued;
        FakeUploadJobState jobState;
        std::optional<std::string> jobError;
    };
    const std::vector<Row> rows = {
        {LocalDocumentSync::synced, false, FakeUploadJobState::succeeded, std::nullopt},
        {LocalDocumentSync::retryLater, true, FakeUploadJobState::failed, "Upload failed for 7"},
        {LocalDocumentSync::refused, false, FakeUploadJobState::failed,
         "Deleted from the account on another device: 7"},
        {LocalDocumentSync::nothingToSync, false, FakeUploadJobState::failed, "Nothing left to upload: 7"},
    };
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    for (const auto& row : rows) {
        const std::string name(localDocumentSyncName(row.answer));
        preferences->backing().remove(kKey);
        jobs = std::make_shared<FakeUploadJobRecorder>(scheduler);
        library->setDefaultSyncAnswer(row.answer);
        auto service = makeService();
        service->enqueueDocumentUpload("7");
        settle();

        EXPECT_EQ(service->pendingOperations().size(), row.staysQueued ? 1U : 0U) << name;
        EXPECT_EQ(stored().has_value(), row.staysQueued) << name;
        ASSERT_EQ(jobs->jobs().size(), 1U) << name;
        const FakeUploadJob& job = jobs->jobs().front();
        EXPECT_EQ(job.description, "Upload document 7") << name;
        EXPECT_EQ(job.payload, nlohmann::json({{"documentId", "7"}})) << name;
        EXPECT_EQ(job.state, row.jobState) << name;
        EXPECT_EQ(job.error, row.jobError) << name;
        EXPECT_EQ(job.progress, row.staysQueued || row.jobError ? OfflineQueueService::kUploadJobProgress : 100)
            << name;
        service->dispose();
    }
}

TEST_F(OfflineQueueServiceTest, WithTheCloudDownNothingIsProcessedAndTheQueueIsKept) {
    cloudUp = false;
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    auto service = makeService();
    service->enqueueDocumentUpload("a");
    service->enqueueDocumentUpload("b");
    settle();
    disconnect();
    connect();

    EXPECT_GE(cloudWaits, 2);
    EXPECT_THAT(library->syncCalls(), IsEmpty());
    EXPECT_THAT(ids(*service), ElementsAre("document-upload-a", "document-upload-b"));
    EXPECT_EQ(storedCount(), 2U);
}

TEST_F(OfflineQueueServiceTest, ARemovedLocalCopyRemovesItsUploadAndTheLastOneTheKey) {
    auto service = makeService();
    service->enqueueDocumentUpload("a");
    service->enqueueDocumentUpload("b");
    settle();

    library->removeLocalCopies("a");
    settle();
    EXPECT_THAT(ids(*service), ElementsAre("document-upload-b"));
    EXPECT_EQ(storedCount(), 1U);

    library->removeLocalCopies("unknown");  // nothing removed, nothing published
    library->removeLocalCopies("b");
    settle();
    EXPECT_THAT(ids(*service), IsEmpty());
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_THAT(*counts, ElementsAre(1, 2, 1, 0));
}

TEST_F(OfflineQueueServiceTest, AnUploadQueuedDuringARunWaitsForTheNextTrigger) {
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    library->holdSyncs(true);
    auto service = makeService();
    service->enqueueDocumentUpload("a");
    settle();
    ASSERT_TRUE(service->isProcessing());
    service->enqueueDocumentUpload("b");
    settle();
    library->holdSyncs(false);
    library->releaseHeldSyncs();
    settle();

    EXPECT_THAT(library->syncCalls(), ElementsAre("a"));
    EXPECT_THAT(ids(*service), ElementsAre("document-upload-b"));
    EXPECT_FALSE(service->isProcessing());

    service->discoverLocalOnlyDocuments();
    settle();
    EXPECT_THAT(library->syncCalls(), ElementsAre("a", "b"));
    EXPECT_THAT(ids(*service), IsEmpty());
}

TEST_F(OfflineQueueServiceTest, DiscoveryQueuesLocalOnlyDocumentsTheCloudDidNotRefuse) {
    library->setCachedDocuments(
        "user-1", {document("plain", CachedDocumentStatus::localOnly),
                   document("refused", CachedDocumentStatus::localOnly, {{"cloudSyncRefused", "deletedOnAnotherDevice"}}),
                   document("null-refusal", CachedDocumentStatus::localOnly, {{"cloudSyncRefused", nullptr}}),
                   document("other-metadata", CachedDocumentStatus::localOnly, {{"title", "x"}}),
                   document("in-cloud", CachedDocumentStatus::completed)});
    library->setCachedDocuments("user-2", {document("theirs", CachedDocumentStatus::localOnly)});
    auto service = makeService();
    settle();

    EXPECT_THAT(ids(*service),
                ElementsAre("document-upload-plain", "document-upload-null-refusal", "document-upload-other-metadata"));

    library->signIn("user-2");
    service->discoverLocalOnlyDocuments();
    settle();
    library->signOut();
    service->discoverLocalOnlyDocuments();
    settle();
    EXPECT_EQ(service->pendingOperations().size(), 4U);
}

TEST_F(OfflineQueueServiceTest, AStartWhileOnlineResetsRetainedRetriesAndProcesses) {
    store(R"([{"id":"document-upload-a","type":"fileUpload","description":"d","payload":{"documentId":"a"},)"
          R"("createdAt":"2024-03-05","retryCount":5}])");
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    library->setDefaultSyncAnswer(LocalDocumentSync::retryLater);
    auto service = makeService();
    settle();

    EXPECT_THAT(library->syncCalls(), ElementsAre("a"));
    EXPECT_THAT(retries(*service), ElementsAre(1));
}

TEST_F(OfflineQueueServiceTest, AThrownFailureAfterGoingOfflineEndsTheRun) {
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    library->holdSyncs(true);
    auto service = makeService();
    service->enqueueDocumentUpload("a");
    settle();
    service->enqueueDocumentUpload("b");  // queued behind the running one
    settle();
    library->releaseHeldSyncs();  // "a" synced; the next run takes "b"
    settle();
    service->discoverLocalOnlyDocuments();
    settle();
    ASSERT_EQ(library->heldSyncCount(), 1U);

    disconnect();
    library->failSyncsWith(failure("socket closed"));
    library->releaseHeldSyncs();
    settle();

    EXPECT_THAT(library->syncCalls(), ElementsAre("a", "b"));
    EXPECT_THAT(ids(*service), ElementsAre("document-upload-b"));
    EXPECT_THAT(retries(*service), ElementsAre(1));
    EXPECT_EQ(jobs->jobs().back().error, "Upload failed for b");
}

TEST_F(OfflineQueueServiceTest, AThrownFailureWhileOnlineGoesOnWithTheNextOperation) {
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    store("[" + kStoredUpload7 + R"(,{"id":"document-upload-8","type":"fileUpload","description":"d",)"
                                 R"("payload":{"documentId":"8"},"createdAt":"2024-03-05"}])");
    library->failSyncsWith(failure("server said no"));
    auto service = makeService();
    settle();

    EXPECT_THAT(library->syncCalls(), ElementsAre("7", "8"));
    EXPECT_THAT(retries(*service), ElementsAre(1, 1));
}

TEST_F(OfflineQueueServiceTest, UploadsWithoutAUsableDocumentIdLeave) {
    store(R"([{"id":"u1","type":"fileUpload","description":"d","payload":{},"createdAt":"2024-03-05"},)"
          R"({"id":"u2","type":"fileUpload","description":"d","payload":{"documentId":12},"createdAt":"2024-03-05"}])");
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    auto service = makeService();
    settle();

    EXPECT_THAT(ids(*service), IsEmpty());
    EXPECT_THAT(library->syncCalls(), IsEmpty());
}

TEST_F(OfflineQueueServiceTest, AStuckUploadTimesOutAsAFailedAttempt) {
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    library->holdSyncs(true);
    auto service = makeService();
    service->enqueueDocumentUpload("7");
    settle();
    scheduler.advance(OfflineQueueService::kUploadAttemptTimeout - 1s);
    EXPECT_TRUE(service->isProcessing());

    scheduler.advance(1s);

    EXPECT_FALSE(service->isProcessing());
    EXPECT_THAT(retries(*service), ElementsAre(1));
    EXPECT_EQ(jobs->jobs().front().error, "Upload failed for 7");
}

TEST_F(OfflineQueueServiceTest, UploadsRunWithoutJobRecordsWhenThereAreNone) {
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    auto service = makeService(/*withJobs=*/false);
    service->enqueueDocumentUpload("7");
    settle();

    EXPECT_THAT(library->syncCalls(), ElementsAre("7"));
    EXPECT_THAT(ids(*service), IsEmpty());
}

TEST_F(OfflineQueueServiceTest, AFailingJobHistoryDoesNotStopTheUpload) {
    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    jobs->failCallsWith(failure("job store full"));
    auto service = makeService();
    service->enqueueDocumentUpload("7");
    settle();

    EXPECT_THAT(library->syncCalls(), ElementsAre("7"));
    EXPECT_THAT(ids(*service), IsEmpty());
    EXPECT_THAT(warnings, ElementsAre("OfflineQueue: the upload job could not be recorded"));
}

TEST_F(OfflineQueueServiceTest, AFailedStoreKeepsTheQueueInMemory) {
    preferences->setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    auto service = makeService();
    auto enqueued = service->enqueueDocumentUpload("7");
    settle();

    EXPECT_TRUE(enqueued.hasValue());
    EXPECT_THAT(ids(*service), ElementsAre("document-upload-7"));
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(OfflineQueueServiceTest, CallsMadeDuringTheLoadWaitForIt) {
    preferences->setBehaviour(PreferencesOperation::Get, FakeBehaviour::Hang);
    store("[" + kStoredUpload7 + "]");
    auto service = makeService();
    service->enqueueDocumentUpload("7");
    service->enqueueDocumentUpload("8");
    settle();
    EXPECT_THAT(ids(*service), IsEmpty());

    preferences->releaseHung();
    settle();

    EXPECT_THAT(ids(*service), ElementsAre("document-upload-7", "document-upload-8"));
}

TEST_F(OfflineQueueServiceTest, AfterDisposeNothingRunsOrIsRemoved) {
    auto service = makeService();
    service->enqueueDocumentUpload("7");
    settle();
    service->dispose();

    plugin->answerChecksWith({ConnectionKind::wifi});
    connect();
    library->removeLocalCopies("7");
    settle();
    service->removeDocumentUpload("7");
    settle();

    EXPECT_THAT(library->syncCalls(), IsEmpty());
    EXPECT_THAT(ids(*service), ElementsAre("document-upload-7"));
    EXPECT_TRUE(service->pendingCountStream().isClosed());
}

}  // namespace
}  // namespace quorvel
