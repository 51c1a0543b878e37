#include "features/documents/data/document_access_audit_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "cloud/cloud_error_codes.h"
#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/app_log_buffer.h"
#include "core/logging/app_logger.h"
#include "core/logging/console_logger.h"
#include "core/logging/fake_wall_clock.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "features/documents/data/access_event.h"
#include "features/documents/data/access_event_outbox.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono_literals;
using cloud::CloudMap;
using cloud_local::Caller;
using cloud_local::testing::settle;
using ::testing::HasSubstr;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};

// Ids that repeat: every id this source makes is "AAAAAAAAAAAAAAAAAAAA", which is how a retried
// delivery of one event looks to the server.
class RepeatingRandom final : public cloud::RandomSource {
public:
    void fill(std::span<std::uint8_t> out) override { std::fill(out.begin(), out.end(), std::uint8_t{0}); }
};

// Alice and Bob on one embedded backend; each service has its own shared state so cases stay apart.
class DocumentAccessAuditServiceTest : public ::testing::Test {
protected:
    DocumentAccessAuditServiceTest() {
        server = cloud_local::testing::openTestServer(scheduler, clock, blobs.path());
        alice = server->connect("alice");
        bob = server->connect("bob");
        aliceUid = settle(scheduler, alice->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
        bobUid = settle(scheduler, bob->auth().signUpWithEmail("bob@example.com", "secret2")).uid;
    }

    std::unique_ptr<DocumentAccessAuditService> serviceFor(cloud_local::LocalCloudClient& client,
                                                           cloud::RandomSource* random = nullptr) {
        DocumentAccessAuditServices services;
        services.clock = &clock;
        services.logger = &logger;
        services.shared = &shared;
        services.random = random;
        return std::make_unique<DocumentAccessAuditService>(scheduler, client.auth(), client.database(), preferences,
                                                            services);
    }

    // The stored events, as the server sees them.
    std::vector<cloud_local::StoredDocument> storedEvents() {
        return server->documents().runQuery(
            Caller::server(), cloud::CloudQuery::collection(cloud::CollectionReference("document_access_events")));
    }

    std::vector<PendingAccessEvent> outbox() {
        return settle(scheduler, SharedPreferencesAccessEventOutbox(preferences).load());
    }

    std::vector<std::string> logLines() { return ring.recent(1000); }

    bool logged(const std::string& text) {
        const auto lines = logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    cloud_local::testing::TestFolder blobs;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    std::unique_ptr<cloud_local::LocalCloudServer> server;
    std::unique_ptr<cloud_local::LocalCloudClient> alice;
    std::unique_ptr<cloud_local::LocalCloudClient> bob;
    std::string aliceUid;
    std::string bobUid;
    InMemoryPreferencesStore preferences{scheduler};
    DocumentAccessAuditSharedState shared;
    AppLogBuffer ring{clock};
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogger logger{ring, console};
};

TEST_F(DocumentAccessAuditServiceTest, AnEventBecomesOneRecordWithTheCloudFields) {
    auto audit = serviceFor(*alice);
    settle(scheduler, audit->record(DocumentAccessAction::download, " d1 ", CloudMap{{"bytes", 12}}, "org-7"));

    const auto events = storedEvents();
    ASSERT_EQ(events.size(), 1u);
    const CloudMap& data = events[0].data;
    EXPECT_EQ(events[0].path.size(), std::string("document_access_events/").size() + 20);
    EXPECT_EQ(data.at("schemaVersion"), cloud::CloudValue(1));
    EXPECT_EQ(data.at("actorId"), cloud::CloudValue(aliceUid));
    EXPECT_EQ(data.at("documentId"), cloud::CloudValue(" d1 "));  // stored as given
    EXPECT_EQ(data.at("action"), cloud::CloudValue("download"));
    EXPECT_EQ(data.at("outcome"), cloud::CloudValue("succeeded"));
    EXPECT_EQ(data.at("orgId"), cloud::CloudValue("org-7"));
    EXPECT_EQ(data.at("clientTimestamp"), cloud::CloudValue(cloud::CloudTimestamp::fromTimePoint(kStart)));
    EXPECT_TRUE(data.at("timestamp").tryAs<cloud::CloudTimestamp>() != nullptr);
    EXPECT_EQ(data.at("deviceMetadata"), cloud::CloudValue(CloudMap{{"platform", "linux"}, {"source", "quorvel_app"}}));
    EXPECT_EQ(data.at("details"), cloud::CloudValue(CloudMap{{"bytes", 12}}));
    EXPECT_TRUE(outbox().empty());
}

TEST_F(DocumentAccessAuditServiceTest, SignedOutOrBlankDocumentRecordsNothing) {
    auto audit = serviceFor(*alice);
    settle(scheduler, audit->record(DocumentAccessAction::view, "   "));
    settle(scheduler, alice->auth().signOut());
    settle(scheduler, audit->record(DocumentAccessAction::view, "d1"));
    EXPECT_TRUE(storedEvents().empty());
    EXPECT_TRUE(outbox().empty());
    EXPECT_EQ(settle(scheduler, audit->flushPending()), 0);
}

TEST_F(DocumentAccessAuditServiceTest, ARewriteOfADeliveredIdIsRefusedAndCountsAsDelivered) {
    RepeatingRandom repeating;
    auto audit = serviceFor(*alice, &repeating);
    settle(scheduler, audit->record(DocumentAccessAction::view, "d1"));
    // The same id again, as after a delivery that timed out on our side but reached the server:
    // the server refuses the rewrite, the existence check finds the record, nothing is queued.
    clock.set(kStart + 1h);
    settle(scheduler, audit->record(DocumentAccessAction::edit, "d1"));

    const auto events = storedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data.at("action"), cloud::CloudValue("view"));
    EXPECT_TRUE(outbox().empty());
    EXPECT_FALSE(logged("Access event not delivered yet"));
}

TEST_F(DocumentAccessAuditServiceTest, EmptyDetailsAndABlankOrgAreLeftOut) {
    auto audit = serviceFor(*alice);
    settle(scheduler, audit->record(DocumentAccessAction::view, "d1", CloudMap{}, " "));
    const auto events = storedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].data.contains("details"));
    EXPECT_FALSE(events[0].data.contains("orgId"));
}

TEST_F(DocumentAccessAuditServiceTest, OfflineEventsWaitInTheOutboxAndTheRetryDeliversThem) {
    auto audit = serviceFor(*alice);
    alice->reachability().setUnreachable(true);
    settle(scheduler, audit->record(DocumentAccessAction::share, "d1", CloudMap{{"to", "bob@example.com"}}));

    auto queued = outbox();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].attempts, 1);
    EXPECT_EQ(queued[0].action, "share");
    EXPECT_EQ(queued[0].actorId, aliceUid);
    EXPECT_TRUE(storedEvents().empty());
    EXPECT_TRUE(logged("Access event not delivered yet"));
    EXPECT_TRUE(shared.retryTimerPending);

    alice->reachability().setUnreachable(false);
    scheduler.advance(30s);
    scheduler.runUntilIdle();

    const auto events = storedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].path, "document_access_events/" + queued[0].id);
    // The second attempt says so in the device map.
    EXPECT_EQ(events[0].data.at("deviceMetadata").as<CloudMap>().at("deliveryAttempts"), cloud::CloudValue(2));
    EXPECT_EQ(events[0].data.at("details"), cloud::CloudValue(CloudMap{{"to", "bob@example.com"}}));
    EXPECT_TRUE(outbox().empty());
    EXPECT_FALSE(settle(scheduler, preferences.containsKey(SharedPreferencesAccessEventOutbox::kKey)));
    EXPECT_FALSE(shared.retryTimerPending);
    EXPECT_EQ(shared.backOffStep, 0);
}

TEST_F(DocumentAccessAuditServiceTest, ADirectDeliveryAlsoFlushesWhatWasQueuedBefore) {
    auto audit = serviceFor(*alice);
    alice->reachability().setUnreachable(true);
    settle(scheduler, audit->record(DocumentAccessAction::view, "d1"));
    alice->reachability().setUnreachable(false);
    settle(scheduler, audit->record(DocumentAccessAction::view, "d2"));
    EXPECT_EQ(storedEvents().size(), 2u);
    EXPECT_TRUE(outbox().empty());
}

TEST_F(DocumentAccessAuditServiceTest, FailedFlushesBackOffUpToHalfAnHour) {
    auto audit = serviceFor(*alice);
    alice->reachability().setUnreachable(true);
    settle(scheduler, audit->record(DocumentAccessAction::view, "d1"));
    ASSERT_EQ(outbox().at(0).attempts, 1);

    const std::vector<std::chrono::seconds> delays{30s, 60s, 120s, 240s, 480s, 960s, 1800s, 1800s};
    int attempts = 1;
    for (const auto delay : delays) {
        scheduler.advance(delay - 1s);
        scheduler.runUntilIdle();
        EXPECT_EQ(outbox().at(0).attempts, attempts) << "before the retry after " << delay.count() << " s";
        scheduler.advance(1s);
        scheduler.runUntilIdle();
        ++attempts;
        EXPECT_EQ(outbox().at(0).attempts, attempts) << "at the retry after " << delay.count() << " s";
    }
    EXPECT_EQ(shared.backOffStep, DocumentAccessAuditSharedState::kMaxBackOffStep);
}

TEST_F(DocumentAccessAuditServiceTest, AnEventIsGivenUpAfterTwentyFiveAttempts) {
    PendingAccessEvent tired{"evt1", aliceUid, "d1", "view", "succeeded", kStart, std::nullopt, std::nullopt, 24};
    PendingAccessEvent fresh{"evt2", aliceUid, "d2", "view", "succeeded", kStart, std::nullopt, std::nullopt, 3};
    settle(scheduler, SharedPreferencesAccessEventOutbox(preferences).save({tired, fresh}));
    auto audit = serviceFor(*alice);
    alice->reachability().setUnreachable(true);

    EXPECT_EQ(settle(scheduler, audit->flushPending()), 0);
    const auto queued = outbox();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].id, "evt2");
    EXPECT_EQ(queued[0].attempts, 4);
    EXPECT_TRUE(logged("Gave up on 1 access event(s) after 25 attempts; the server refused them every time."));
}

TEST_F(DocumentAccessAuditServiceTest, OtherUsersEventsWaitForTheirUser) {
    PendingAccessEvent bobs{"evtB", bobUid, "d1", "view", "succeeded", kStart, std::nullopt, std::nullopt, 1};
    PendingAccessEvent alices{"evtA", aliceUid, "d2", "edit", "succeeded", kStart, std::nullopt, std::nullopt, 1};
    settle(scheduler, SharedPreferencesAccessEventOutbox(preferences).save({bobs, alices}));
    shared.backOffStep = 3;
    auto audit = serviceFor(*alice);

    EXPECT_EQ(settle(scheduler, audit->flushPending()), 1);
    const auto queued = outbox();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], bobs);  // untouched, attempts included
    // Only another user's events remain: no retry, and the back-off starts over.
    EXPECT_FALSE(shared.retryTimerPending);
    EXPECT_EQ(shared.backOffStep, 0);

    auto bobsAudit = serviceFor(*bob);
    EXPECT_EQ(settle(scheduler, bobsAudit->flushPending()), 1);
    EXPECT_TRUE(outbox().empty());
    EXPECT_EQ(storedEvents().size(), 2u);
}

TEST_F(DocumentAccessAuditServiceTest, AFullQueueDropsItsOldestEvents) {
    std::vector<PendingAccessEvent> full;
    for (int i = 0; i < 500; ++i) {
        full.push_back({"old" + std::to_string(i), bobUid, "d", "view", "succeeded", kStart, std::nullopt,
                        std::nullopt, 1});
    }
    settle(scheduler, SharedPreferencesAccessEventOutbox(preferences).save(full));
    auto audit = serviceFor(*alice);
    alice->reachability().setUnreachable(true);
    settle(scheduler, audit->record(DocumentAccessAction::view, "d1"));

    const auto queued = outbox();
    ASSERT_EQ(queued.size(), 500u);
    EXPECT_EQ(queued.front().id, "old1");
    EXPECT_EQ(queued.back().actorId, aliceUid);
    EXPECT_TRUE(logged("Access-event queue full: dropping the 1 oldest undelivered event(s)."));
}

TEST_F(DocumentAccessAuditServiceTest, AnUnreadableOutboxReadsEmptyAndIsOverwritten) {
    settle(scheduler, preferences.setString(SharedPreferencesAccessEventOutbox::kKey, "{not json"));
    auto audit = serviceFor(*alice);
    EXPECT_EQ(settle(scheduler, audit->flushPending()), 0);
    alice->reachability().setUnreachable(true);
    settle(scheduler, audit->record(DocumentAccessAction::view, "d1"));
    EXPECT_EQ(outbox().size(), 1u);
}

TEST_F(DocumentAccessAuditServiceTest, AnEventQueuedDuringAFlushIsNotLost) {
    PendingAccessEvent waiting{"evtA", aliceUid, "d0", "view", "succeeded", kStart, std::nullopt, std::nullopt, 1};
    settle(scheduler, SharedPreferencesAccessEventOutbox(preferences).save({waiting}));
    auto audit = serviceFor(*alice);
    alice->reachability().setUnreachable(true);
    // The flush loads the outbox, then both fail to deliver while the record queues its event.
    const Future<int> flush = audit->flushPending();
    const Future<void> recorded = audit->record(DocumentAccessAction::view, "d1");
    scheduler.runUntilIdle();
    EXPECT_EQ(flush.value(), 0);
    recorded.value();
    const auto queued = outbox();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].id, "evtA");
    EXPECT_EQ(queued[0].attempts, 2);
    EXPECT_EQ(queued[1].documentId, "d1");
}

TEST_F(DocumentAccessAuditServiceTest, HistoryIsListedNewestFirstByDocumentOrgOrActor) {
    auto audit = serviceFor(*alice);
    settle(scheduler, audit->record(DocumentAccessAction::view, "d1"));
    clock.set(kStart + 1min);
    settle(scheduler, audit->record(DocumentAccessAction::edit, "d1", std::nullopt, "org1"));
    clock.set(kStart + 2min);
    settle(scheduler, audit->record(DocumentAccessAction::move, "d2"));

    const auto ofD1 = settle(scheduler, audit->listEvents(std::string(" d1 "), 10));
    ASSERT_EQ(ofD1.size(), 2u);
    EXPECT_EQ(ofD1[0].action, DocumentAccessAction::edit);
    EXPECT_EQ(ofD1[0].orgId, std::optional<std::string>("org1"));
    EXPECT_EQ(ofD1[1].action, DocumentAccessAction::view);
    EXPECT_EQ(ofD1[0].actorId, aliceUid);
    EXPECT_FALSE(ofD1[0].timeIsUtc);

    const auto ofOrg = settle(scheduler, audit->listEvents(std::nullopt, 10, "org1"));
    ASSERT_EQ(ofOrg.size(), 1u);
    EXPECT_EQ(ofOrg[0].documentId, "d1");

    const auto mine = settle(scheduler, audit->listEvents(std::string("  "), 2));
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].action, DocumentAccessAction::move);
}

TEST_F(DocumentAccessAuditServiceTest, HistoryIsEmptySignedOutAndUnavailableOnFailure) {
    auto audit = serviceFor(*alice);
    settle(scheduler, audit->record(DocumentAccessAction::view, "d1"));
    // Bob may not list Alice's events of a document he does not own.
    auto bobsAudit = serviceFor(*bob);
    const auto refused = bobsAudit->listEvents(std::string("d1"), 10);
    scheduler.runUntilIdle();
    EXPECT_THROW(refused.value(), DocumentAccessAuditUnavailable);
    EXPECT_TRUE(logged("Document access audit query failed"));

    settle(scheduler, alice->auth().signOut());
    EXPECT_TRUE(settle(scheduler, audit->listEvents(std::string("d1"), 10)).empty());
}

TEST(DocumentAccessAuditUnavailableTest, SaysWhatIsNotKnown) {
    EXPECT_STREQ(DocumentAccessAuditUnavailable().what(),
                 "The access history could not be loaded, so it is not known who opened this document. This is not "
                 "the same as nobody having opened it.");
}

}  // namespace
}  // namespace quorvel::documents
