#include "features/documents/data/document_lock_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud/forwarding_document_database.h"
#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "core/async/async_errors.h"
#include "core/logging/fake_wall_clock.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "features/documents/data/document_access_audit_service.h"

namespace quorvel::documents {
namespace {

using cloud::CloudMap;
using cloud::CloudValue;
using cloud::DocumentReference;
using cloud_local::Caller;
using cloud_local::LocalCloudClient;
using cloud_local::testing::settle;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};
const std::string kDocument = "documents/d1";

// The failure's text ("<ok>" when the future succeeded).
template <class T>
std::string failureText(ManualScheduler& scheduler, const Future<T>& future) {
    scheduler.runUntilIdle();
    try {
        future.value();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "<ok>";
}

// One signed-in device: its client, audit and check-out service.
struct Device {
    std::unique_ptr<LocalCloudClient> client;
    std::unique_ptr<InMemoryPreferencesStore> preferences;
    std::unique_ptr<DocumentAccessAuditService> audit;
    std::unique_ptr<DocumentCheckoutService> locks;
    std::string uid;
};

class DocumentCheckoutServiceTest : public ::testing::Test {
protected:
    DocumentCheckoutServiceTest()
        : server(cloud_local::testing::openTestServer(scheduler, clock, blobs.path())) {
        connect(alice, "alice");
        connect(bob, "bob");
        serverWrite(kDocument, {{"userId", alice.uid}, {"title", "Lease"}});
        // Bob edits alice's document as a collaborator.
        serverWrite("document_collaborators/d1_" + bob.uid,
                    {{"uid", bob.uid}, {"documentId", "d1"}, {"ownerUid", alice.uid}, {"role", "editor"}});
    }

    void connect(Device& device, const std::string& name) {
        device.client = server->connect(name);
        device.uid = settle(scheduler, device.client->auth().signUpWithEmail(name + "@example.com", "secret1")).uid;
        device.preferences = std::make_unique<InMemoryPreferencesStore>(scheduler);
        device.audit = std::make_unique<DocumentAccessAuditService>(scheduler, device.client->auth(),
                                                                    device.client->database(), *device.preferences);
        DocumentCheckoutServices services;
        services.audit = device.audit.get();
        device.locks = std::make_unique<DocumentCheckoutService>(scheduler, device.client->database(),
                                                                 device.client->auth(), services);
    }

    void serverWrite(const std::string& path, CloudMap data) {
        server->documents().commit(Caller::server(),
                                   {cloud::WriteOperation{cloud::WriteKind::set, DocumentReference(path),
                                                          std::move(data), {}, {}}});
    }

    CloudMap stored() const { return server->documents().get(Caller::server(), kDocument)->data.get(); }

    // The "state" of every check-out event, in order of recording.
    std::vector<std::string> checkoutEvents() {
        std::vector<std::string> states;
        auto events = server->documents().runQuery(
            Caller::server(), cloud::CloudQuery::collection(cloud::CollectionReference("document_access_events")));
        std::sort(events.begin(), events.end(),
                  [](const auto& a, const auto& b) { return a.createTime < b.createTime; });
        for (const auto& event : events) {
            const CloudValue* state = cloud::valueAt(event.data, cloud::FieldPath({"details", "state"}));
            if (state != nullptr && state->tryAs<std::string>() != nullptr) {
                states.push_back(*state->tryAs<std::string>());
            }
        }
        return states;
    }

    cloud_local::testing::TestFolder blobs;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    std::unique_ptr<cloud_local::LocalCloudServer> server;
    Device alice;
    Device bob;
};

TEST_F(DocumentCheckoutServiceTest, SecondAccountIsBlockedUntilTheHolderChecksIn) {
    settle(scheduler, alice.locks->checkOut("d1"));
    EXPECT_EQ(stored().at("checkedOutBy"), CloudValue(alice.uid));
    EXPECT_TRUE(stored().at("checkedOutAt").tryAs<cloud::CloudTimestamp>() != nullptr);
    // A sign-up without a display name leaves no name; the conflict then has no one to name.
    EXPECT_EQ(failureText(scheduler, bob.locks->checkOut("d1")), "Document is checked out by Unknown");
    // Checking in someone else's lock does nothing and is no error.
    settle(scheduler, bob.locks->checkIn("d1"));
    EXPECT_EQ(stored().at("checkedOutBy"), CloudValue(alice.uid));

    settle(scheduler, alice.locks->checkIn("d1"));
    EXPECT_FALSE(stored().contains("checkedOutBy"));
    EXPECT_FALSE(stored().contains("checkedOutAt"));
    settle(scheduler, bob.locks->checkOut("d1"));
    EXPECT_EQ(stored().at("checkedOutBy"), CloudValue(bob.uid));
    EXPECT_EQ(checkoutEvents(), (std::vector<std::string>{"out", "in", "out"}));
}

TEST_F(DocumentCheckoutServiceTest, ConflictNamesTheHolderByNameElseEmail) {
    struct Row {
        const char* name;
        CloudMap lock;
        std::string text;
        std::optional<std::string> email;
    };
    const std::vector<Row> rows{
        {"name and e-mail", {{"checkedOutBy", "carol"}, {"checkedOutByName", "Carol"}, {"checkedOutByEmail", "c@x.org"}},
         "Document is checked out by Carol", "c@x.org"},
        {"e-mail only", {{"checkedOutBy", "carol"}, {"checkedOutByEmail", "c@x.org"}},
         "Document is checked out by c@x.org", "c@x.org"},
        {"null name", {{"checkedOutBy", "carol"}, {"checkedOutByName", nullptr}}, "Document is checked out by Unknown",
         std::nullopt},
    };
    for (const Row& row : rows) {
        CloudMap record{{"userId", alice.uid}};
        record.insert(row.lock.begin(), row.lock.end());
        serverWrite(kDocument, record);
        const Future<void> attempt = alice.locks->checkOut("d1");
        scheduler.runUntilIdle();
        try {
            attempt.value();
            ADD_FAILURE() << row.name << ": no conflict";
        } catch (const CheckoutConflictException& conflict) {
            EXPECT_EQ(std::string(conflict.what()), row.text) << row.name;
            EXPECT_EQ(conflict.holderEmail(), row.email) << row.name;
        }
    }
}

TEST_F(DocumentCheckoutServiceTest, RenewingOnesOwnLockWritesNoSecondEvent) {
    settle(scheduler, alice.locks->checkOut("d1"));
    const CloudValue first = stored().at("checkedOutAt");
    clock.set(kStart + std::chrono::minutes(5));
    settle(scheduler, alice.locks->checkOut("d1"));
    EXPECT_NE(stored().at("checkedOutAt"), first);
    EXPECT_EQ(checkoutEvents(), (std::vector<std::string>{"out"}));
}

TEST_F(DocumentCheckoutServiceTest, OnlyTheOwnerBreaksALockAndOnlyAnotherUsersBreakIsRecorded) {
    // Nothing to break: nothing changes, nothing is recorded.
    settle(scheduler, alice.locks->breakLock("d1"));
    EXPECT_TRUE(checkoutEvents().empty());

    settle(scheduler, bob.locks->checkOut("d1"));
    EXPECT_EQ(failureText(scheduler, bob.locks->breakLock("d1")), "Only the document's owner can break its lock.");
    settle(scheduler, alice.locks->breakLock("d1"));
    EXPECT_FALSE(stored().contains("checkedOutBy"));

    // The owner clearing a lock of their own is no break.
    settle(scheduler, alice.locks->checkOut("d1"));
    settle(scheduler, alice.locks->breakLock("d1"));
    EXPECT_FALSE(stored().contains("checkedOutBy"));
    EXPECT_EQ(checkoutEvents(), (std::vector<std::string>{"out", "broken", "out"}));
}

TEST_F(DocumentCheckoutServiceTest, RefusalsBeforeAndInsideTheTransaction) {
    settle(scheduler, bob.client->auth().signOut());
    EXPECT_EQ(failureText(scheduler, bob.locks->checkOut("d1")), "User not authenticated");
    EXPECT_EQ(failureText(scheduler, bob.locks->breakLock("d1")), "User not authenticated");
    EXPECT_EQ(failureText(scheduler, bob.locks->checkIn("d1")), "<ok>");
    EXPECT_FALSE(bob.locks->currentUserUid());
    EXPECT_EQ(alice.locks->currentUserUid(), alice.uid);

    serverWrite("documents/mine", {{"userId", alice.uid}});
    server->documents().commit(Caller::server(), {cloud::WriteOperation{cloud::WriteKind::remove,
                                                                        DocumentReference("documents/mine"), {}, {}, {}}});
    // The rules let nobody read a record that is not there, so a vanished document reads as
    // refused, as it would on the hosted backend.
    EXPECT_EQ(failureText(scheduler, alice.locks->checkOut("mine")),
              "[cloud_firestore/permission-denied] Missing or insufficient permissions.");
}

TEST_F(DocumentCheckoutServiceTest, RulesKeepOthersFromOverwritingOrClearingALock) {
    settle(scheduler, alice.locks->checkOut("d1"));
    cloud::DocumentDatabase& bobDb = bob.client->database();
    const DocumentReference document(kDocument);
    struct Row {
        const char* name;
        cloud::FieldUpdates updates;
    };
    const std::vector<Row> rows{
        {"take over", {{cloud::FieldPath({"checkedOutBy"}), bob.uid}}},
        {"clear", {{cloud::FieldPath({"checkedOutBy"}), cloud::FieldValue::deleteField()},
                   {cloud::FieldPath({"checkedOutAt"}), cloud::FieldValue::deleteField()},
                   {cloud::FieldPath({"checkedOutByName"}), cloud::FieldValue::deleteField()}}},
        {"rename holder", {{cloud::FieldPath({"checkedOutByName"}), "Mallory"}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cloud_local::testing::failureCode(scheduler, bobDb.update(document, row.updates)),
                  cloud::codes::kPermissionDenied)
            << row.name;
    }
    // Other fields stay editable for a collaborator; the lock is untouched.
    settle(scheduler, bobDb.update(document, {{cloud::FieldPath({"title"}), "Lease 2"}}));
    EXPECT_EQ(stored().at("checkedOutBy"), CloudValue(alice.uid));

    // Nobody sets a lock in someone else's name, even on a free document.
    settle(scheduler, alice.locks->checkIn("d1"));
    EXPECT_EQ(cloud_local::testing::failureCode(
                  scheduler, bobDb.update(document, {{cloud::FieldPath({"checkedOutBy"}), alice.uid}})),
              cloud::codes::kPermissionDenied);
    // A refused write reaches the caller unchanged and classifies as refused.
    serverWrite(kDocument, {{"userId", alice.uid}, {"checkedOutBy", alice.uid}});
    const Future<void> cleared = bobDb.update(document, {{cloud::FieldPath({"checkedOutBy"}), nullptr}});
    scheduler.runUntilIdle();
    EXPECT_EQ(classifyCheckoutLockError(cleared.exception(), true), CheckoutLockFailure::refused);
}

// A database whose transactions never finish.
class StuckTransactions final : public cloud::ForwardingDocumentDatabase {
public:
    StuckTransactions(cloud::DocumentDatabase& inner, Scheduler& scheduler)
        : ForwardingDocumentDatabase(inner), scheduler_(scheduler) {}

    Future<void> runTransaction(cloud::TransactionBody, cloud::TransactionOptions) override {
        pending_.emplace_back(scheduler_);
        return pending_.back().future();
    }

private:
    Scheduler& scheduler_;
    std::vector<Promise<void>> pending_;
};

TEST_F(DocumentCheckoutServiceTest, NoConnectionOrNoAnswerWithinTwelveSecondsIsUnavailable) {
    StuckTransactions stuck(alice.client->database(), scheduler);
    DocumentCheckoutService service(scheduler, stuck, alice.client->auth());
    const Future<void> waiting = service.checkOut("d1");
    scheduler.advance(DocumentCheckoutService::kLockTimeout - std::chrono::milliseconds(1));
    EXPECT_FALSE(waiting.isReady());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(failureText(scheduler, waiting), std::string(kCheckoutUnavailableMessage));
    EXPECT_EQ(classifyCheckoutLockError(waiting.exception(), true), CheckoutLockFailure::offline);

    alice.client->reachability().setUnreachable(true);
    const Future<void> offline = alice.locks->breakLock("d1");
    scheduler.advance(DocumentCheckoutService::kLockTimeout);
    EXPECT_EQ(failureText(scheduler, offline), std::string(kCheckoutUnavailableMessage));
}

TEST_F(DocumentCheckoutServiceTest, WatchFollowsTheHolder) {
    std::vector<std::optional<CheckoutStatus>> seen;
    auto subscription = bob.locks->watchCheckoutStatus("d1").listen(
        [&seen](const std::optional<CheckoutStatus>& status) { seen.push_back(status); });
    scheduler.runUntilIdle();
    serverWrite(kDocument,
                {{"userId", alice.uid}, {"checkedOutBy", alice.uid}, {"checkedOutByName", "Alice"}});
    scheduler.runUntilIdle();
    serverWrite(kDocument, {{"userId", alice.uid}, {"checkedOutBy", nullptr}});
    scheduler.runUntilIdle();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), std::nullopt);
    EXPECT_EQ(seen[seen.size() - 2], (CheckoutStatus{alice.uid, "Alice", std::nullopt}));
    EXPECT_EQ(seen.back(), std::nullopt);
}

TEST(ClassifyCheckoutLockError, MapsEachKindOfError) {
    struct Row {
        const char* name;
        std::exception_ptr error;
        bool online;
        CheckoutLockFailure expected;
    };
    const auto database = [](std::string_view code) {
        return std::make_exception_ptr(cloud::DatabaseFailure(std::string(code)));
    };
    const std::vector<Row> rows{
        {"unavailable", database(cloud::codes::kUnavailable), true, CheckoutLockFailure::offline},
        {"deadline", database(cloud::codes::kDeadlineExceeded), true, CheckoutLockFailure::offline},
        {"permission", database(cloud::codes::kPermissionDenied), false, CheckoutLockFailure::refused},
        {"unauthenticated", database(cloud::codes::kUnauthenticated), true, CheckoutLockFailure::refused},
        {"not found", database(cloud::codes::kNotFound), true, CheckoutLockFailure::refused},
        {"other database code online", database(cloud::codes::kAborted), true, CheckoutLockFailure::unknown},
        {"time-out", std::make_exception_ptr(TimeoutException(std::chrono::seconds(1))), true,
         CheckoutLockFailure::offline},
        {"unavailable lock", std::make_exception_ptr(CheckoutUnavailableException()), true,
         CheckoutLockFailure::offline},
        {"plain online", std::make_exception_ptr(std::runtime_error("x")), true, CheckoutLockFailure::unknown},
        {"plain offline", std::make_exception_ptr(std::runtime_error("x")), false, CheckoutLockFailure::offline},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(classifyCheckoutLockError(row.error, row.online), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace quorvel::documents
