#include "features/documents/data/document_providers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "core/logging/app_log_buffer.h"
#include "core/logging/app_logger.h"
#include "core/logging/console_logger.h"
#include "core/logging/fake_wall_clock.h"
#include "core/providers/provider_container.h"
#include "features/documents/data/offline_test_support.h"

namespace quorvel::documents {
namespace {

using offline_testing::CacheHarness;
using offline_testing::makeDocument;

// Alice signed in on the embedded backend, her audit service, and an offline cache, all on one
// virtual-time scheduler.
class DocumentProvidersTest : public ::testing::Test {
protected:
    DocumentProvidersTest() {
        server = cloud_local::testing::openTestServer(scheduler(), clock, blobs.path());
        alice = server->connect("alice");
        aliceUid = settle(alice->auth().signUpWithEmail("alice@example.com", "secret1")).uid;

        DocumentAccessAuditServices services;
        services.clock = &clock;
        services.logger = &logger;
        services.shared = &auditShared;
        audit = std::make_shared<DocumentAccessAuditService>(scheduler(), alice->auth(), alice->database(),
                                                             preferences, services);
        environment.scheduler = &scheduler();
        environment.auth = &alice->auth();
        environment.cloudAvailable = [this] { return cloudUp; };
        makeContainer();
    }

    void makeContainer(std::vector<Override> extra = {}) {
        std::vector<Override> overrides{
            documentLibraryEnvironmentProvider.overrideWithValue(environment),
            offlineDocumentCacheProvider.overrideWithValue(cache),
            documentAccessAuditServiceProvider.overrideWithValue(audit),
        };
        for (Override& override : extra) {
            overrides.push_back(std::move(override));
        }
        container.reset();
        container = std::make_unique<ProviderContainer>(scheduler(), std::move(overrides));
    }

    ManualScheduler& scheduler() { return harness.scheduler; }

    template <class T>
    T settle(const Future<T>& future) {
        return cloud_local::testing::settle(scheduler(), future);
    }

    // A document with a main file on this device, so that the cache can keep it.
    Document withLocalFile(const std::string& id, const std::string& userId) {
        Document document = makeDocument(id, userId);
        document.pdfPath = harness.source(id + ".pdf", "%PDF-1.4 " + id);
        return document;
    }

    // The latest value of an asynchronous provider, once the scheduler is idle (watched meanwhile,
    // so that an auto-disposed one keeps its state).
    template <class L>
    auto valueOf(const L& listenable) {
        ProviderSubscription watching = container->listen(listenable, [](const auto&, const auto&) {});
        scheduler().runUntilIdle();
        const auto value = container->read(listenable);
        if (!value.hasValue()) {
            ADD_FAILURE() << "no value yet";
            return std::decay_t<decltype(*value.valueOrNull())>{};
        }
        return *value.valueOrNull();
    }

    CacheHarness harness;
    cloud_local::testing::TestFolder blobs;
    FakeWallClock clock{WallClock::TimePoint(std::chrono::seconds(1'800'000'000))};
    std::unique_ptr<cloud_local::LocalCloudServer> server;
    std::unique_ptr<cloud_local::LocalCloudClient> alice;
    std::string aliceUid;
    InMemoryPreferencesStore preferences{harness.scheduler};
    DocumentAccessAuditSharedState auditShared;
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogBuffer ring{clock};
    AppLogger logger{ring, console};
    std::shared_ptr<DocumentAccessAuditService> audit;
    std::shared_ptr<OfflineDocumentCache> cache = harness.makeCache();
    bool cloudUp = true;
    DocumentLibraryEnvironment environment;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(DocumentProvidersTest, CardsOfOneDocumentShareALookupThatIsAskedAgainWhenTheyComeBack) {
    ProviderSubscription first = container->listen(isDocumentCachedProvider("d1"), [](const auto&, const auto&) {});
    ProviderSubscription second = container->listen(isDocumentCachedProvider("d1"), [](const auto&, const auto&) {});
    EXPECT_FALSE(valueOf(isDocumentCachedProvider("d1")));

    ASSERT_TRUE(harness.await(cache->cacheDocument(withLocalFile("d1", aliceUid))));
    ProviderSubscription third = container->listen(isDocumentCachedProvider("d1"), [](const auto&, const auto&) {});
    EXPECT_FALSE(valueOf(isDocumentCachedProvider("d1"))) << "a card shown later shares the first answer";

    first.cancel();
    second.cancel();
    third.cancel();
    scheduler().runUntilIdle();
    EXPECT_FALSE(container->exists(isDocumentCachedProvider("d1")));

    ProviderSubscription again = container->listen(isDocumentCachedProvider("d1"), [](const auto&, const auto&) {});
    ProviderSubscription otherCard =
        container->listen(isDocumentCachedProvider("d2"), [](const auto&, const auto&) {});
    EXPECT_TRUE(valueOf(isDocumentCachedProvider("d1")));
    EXPECT_FALSE(valueOf(isDocumentCachedProvider("d2")));
}

TEST_F(DocumentProvidersTest, AuditEventsOfAQuery) {
    for (const char* id : {"d1", "d1", "d2"}) {
        settle(audit->record(DocumentAccessAction::view, id));
    }
    const auto events = valueOf(documentAccessAuditEventsProvider(DocumentAccessAuditQuery{"d1", std::nullopt, 10}));
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].documentId, "d1");
    EXPECT_EQ(events[0].actorId, aliceUid);
}

TEST_F(DocumentProvidersTest, TrustSnapshotCountsTheLast25AccessEventsAndNoRiskWithoutAnalysis) {
    for (int event = 0; event < 30; ++event) {
        clock.set(clock.now() + std::chrono::seconds(1));
        settle(audit->record(DocumentAccessAction::view, "d1"));
    }
    Document document = makeDocument("d1", aliceUid);
    document.isShared = true;

    ProviderSubscription card =
        container->listen(documentTrustSnapshotProvider(document), [](const auto&, const auto&) {});
    const DocumentTrustSnapshot snapshot = valueOf(documentTrustSnapshotProvider(document));

    EXPECT_EQ(snapshot.recentAccessCount, 25);
    EXPECT_EQ(snapshot.riskLevel, RiskLevel::none);
    EXPECT_EQ(snapshot.enabledAutomationCount, 0);
    EXPECT_FALSE(snapshot.hasNextAction);
    EXPECT_EQ(snapshot.workspaceState, "Shared");
    EXPECT_EQ(snapshot.ownerId, aliceUid);
}

TEST_F(DocumentProvidersTest, TrustSnapshotFollowsItsSources) {
    DocumentAnalysisRisks risks;
    risks.byDocumentId["d1"] = std::nullopt;  // analysed, but without a level
    makeContainer({
        documentAnalysisRiskProvider.overrideWith([&risks](Ref&) { return risks; }),
        enabledWorkflowCountProvider.overrideWith(
            [this](Ref&) { return makeReadyFuture(scheduler(), std::int64_t{2}); }),
        documentHasNextActionProvider.overrideWith(
            [this](Ref&, const Document&) { return makeReadyFuture(scheduler(), true); }),
    });
    const Document document = makeDocument("d1", aliceUid);
    ProviderSubscription card =
        container->listen(documentTrustSnapshotProvider(document), [](const auto&, const auto&) {});

    DocumentTrustSnapshot snapshot = valueOf(documentTrustSnapshotProvider(document));
    EXPECT_EQ(snapshot.riskLevel, RiskLevel::none);
    EXPECT_EQ(snapshot.enabledAutomationCount, 2);
    EXPECT_TRUE(snapshot.hasNextAction);
    EXPECT_EQ(snapshot.recentAccessCount, 0);

    risks.byDocumentId["d1"] = RiskLevel::high;
    container->invalidate(documentAnalysisRiskProvider);
    snapshot = valueOf(documentTrustSnapshotProvider(document));
    EXPECT_EQ(snapshot.riskLevel, RiskLevel::high);
}

TEST_F(DocumentProvidersTest, LibraryListIsEmptyWhileSignedOut) {
    settle(alice->auth().signOut());
    std::vector<std::vector<Document>> lists;
    ProviderSubscription library = container->listen(
        userDocumentsProvider,
        [&lists](const auto&, const AsyncValue<std::vector<Document>>& next) {
            if (const std::vector<Document>* documents = next.valueOrNull()) {
                lists.push_back(*documents);
            }
        },
        FireImmediately::Yes);
    scheduler().runUntilIdle();

    ASSERT_FALSE(lists.empty());
    for (const std::vector<Document>& list : lists) {
        EXPECT_TRUE(list.empty());
    }
    EXPECT_TRUE(container->read(userDocumentsProvider).hasData());
}

TEST_F(DocumentProvidersTest, LibraryListComesFromTheOfflineCacheWhileTheCloudIsDown) {
    cloudUp = false;
    Document trashed = withLocalFile("d2", aliceUid);
    trashed.isDeleted = true;
    for (const Document& document : {withLocalFile("d1", aliceUid), trashed, withLocalFile("d3", "someone-else")}) {
        ASSERT_TRUE(harness.await(cache->cacheDocument(document)));
    }
    ProviderSubscription library = container->listen(userDocumentsProvider, [](const auto&, const auto&) {});

    const std::vector<Document> documents = valueOf(userDocumentsProvider);

    ASSERT_EQ(documents.size(), 1U);
    EXPECT_EQ(documents[0].id, "d1");
}

}  // namespace
}  // namespace quorvel::documents
