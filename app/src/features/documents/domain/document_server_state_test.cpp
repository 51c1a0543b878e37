#include "features/documents/domain/document_server_state.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"
#include "features/documents/domain/document_server_state_watch.h"
#include "features/documents/domain/document_test_support.h"
#include "features/documents/domain/document_trust_snapshot.h"

namespace quorvel::documents {
namespace {

using cloud::CloudArray;
using cloud::CloudDocumentSnapshot;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::DocumentReference;

const FixedOffsetTimeZone kUtc(std::chrono::seconds(0));

TEST(DocumentServerStateTest, ReadsEachFactWithItsDefault) {
    struct Row {
        const char* name;
        CloudMap data;
        std::function<void(const DocumentServerState&)> check;
    };
    const Row rows[] = {
        {"empty record is the default", {}, [](const DocumentServerState& s) { EXPECT_EQ(s, DocumentServerState{}); }},
        {"hold true is not a map", {{"hold", true}},
         [](const DocumentServerState& s) {
             EXPECT_FALSE(s.legalHold);
             EXPECT_TRUE(s.holdIds.empty());
         }},
        {"active hold with ids keeps texts", {{"hold", CloudMap{{"active", true}, {"holdIds", CloudArray{"h1", 2, "h2"}}}}},
         [](const DocumentServerState& s) {
             EXPECT_TRUE(s.legalHold);
             EXPECT_EQ(s.holdIds, (std::vector<std::string>{"h1", "h2"}));
         }},
        {"active as text is no hold", {{"hold", CloudMap{{"active", "true"}}}},
         [](const DocumentServerState& s) { EXPECT_FALSE(s.legalHold); }},
        {"metadata legal hold", {{"metadata", CloudMap{{"legalHold", true}}}},
         [](const DocumentServerState& s) { EXPECT_TRUE(s.metadataHold); }},
        {"metadata immutable archive", {{"metadata", CloudMap{{"legalHold", false}, {"immutableArchive", true}}}},
         [](const DocumentServerState& s) { EXPECT_TRUE(s.metadataHold); }},
        {"retain until as text", {{"retention", CloudMap{{"retainUntil", "2030-01-02"}}}},
         [](const DocumentServerState& s) { EXPECT_EQ(s.retainUntil, testTime(1'893'542'400'000'000)); }},
        {"retain until as timestamp", {{"retention", CloudMap{{"retainUntil", CloudTimestamp{5}}}}},
         [](const DocumentServerState& s) { EXPECT_EQ(s.retainUntil, testTime(5)); }},
        {"retain until as number", {{"retention", CloudMap{{"retainUntil", 1'893'542'400}}}},
         [](const DocumentServerState& s) { EXPECT_EQ(s.retainUntil, std::nullopt); }},
        {"retain until as bad text", {{"retention", CloudMap{{"retainUntil", "soon"}}}},
         [](const DocumentServerState& s) { EXPECT_EQ(s.retainUntil, std::nullopt); }},
        {"scan quarantined with reason", {{"securityScan", CloudMap{{"status", "quarantined"}, {"reason", "EICAR"}}}},
         [](const DocumentServerState& s) {
             EXPECT_EQ(s.scanStatus, DocumentScanStatus::quarantined);
             EXPECT_EQ(s.scanReason, "EICAR");
             EXPECT_TRUE(s.isScanBlocking());
         }},
        {"scan unknown status, numeric reason", {{"securityScan", CloudMap{{"status", "infected"}, {"reason", 3}}}},
         [](const DocumentServerState& s) {
             EXPECT_EQ(s.scanStatus, DocumentScanStatus::pending);
             EXPECT_EQ(s.scanReason, std::nullopt);
             EXPECT_FALSE(s.isScanBlocking());
         }},
        {"scan clean", {{"securityScan", CloudMap{{"status", "clean"}}}},
         [](const DocumentServerState& s) { EXPECT_EQ(s.scanStatus, DocumentScanStatus::clean); }},
        {"scan unavailable blocks", {{"securityScan", CloudMap{{"status", "unavailable"}}}},
         [](const DocumentServerState& s) { EXPECT_TRUE(s.isScanBlocking()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check(DocumentServerState::fromData(&row.data, kUtc));
    }
    EXPECT_EQ(DocumentServerState::fromData(nullptr), DocumentServerState{});
}

TEST(DocumentServerStateTest, RetainedOnlyBeforeTheRetainUntilTime) {
    DocumentServerState state;
    EXPECT_FALSE(state.retainedAt(testTime(0)));
    state.retainUntil = testTime(1'000);
    EXPECT_TRUE(state.retainedAt(testTime(999)));
    EXPECT_FALSE(state.retainedAt(testTime(1'000)));
    EXPECT_FALSE(state.retainedAt(testTime(1'001)));
}

TEST(DocumentTrustWorkspaceServiceTest, WorkspaceStateFirstRuleWins) {
    struct Row {
        const char* expected;
        bool deleted;
        bool vault;
        bool shared;
    };
    const Row rows[] = {{"Trashed", true, true, true},
                        {"Vault", false, true, true},
                        {"Shared", false, false, true},
                        {"localOnly", false, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        Document d = fullDocument();
        d.status = DocumentStatus::localOnly;
        d.isDeleted = row.deleted;
        d.isInVault = row.vault;
        d.isShared = row.shared;
        EXPECT_EQ(DocumentTrustWorkspaceService::workspaceState(d), row.expected);
    }
    const DocumentTrustSnapshot snapshot =
        DocumentTrustWorkspaceService().build(7, 2, fullDocument(), true, RiskLevel::high);
    EXPECT_EQ(snapshot, (DocumentTrustSnapshot{"user-1", "Trashed", RiskLevel::high, 7, 2, true}));
}

// Only the listener of one record; everything else is not part of these tests.
class WatchOnlyDatabase final : public cloud::DocumentDatabase {
public:
    explicit WatchOnlyDatabase(Scheduler& scheduler) : controller(scheduler) {}

    Stream<CloudDocumentSnapshot> snapshots(const DocumentReference& reference, cloud::MetadataChanges) override {
        watched.push_back(reference.path());
        return controller.stream();
    }

    Future<CloudDocumentSnapshot> get(const DocumentReference&, cloud::GetSource) override { unused(); }
    Future<cloud::CloudQuerySnapshot> getQuery(const cloud::CloudQuery&, cloud::GetSource) override { unused(); }
    Future<void> set(const DocumentReference&, CloudMap, cloud::SetOptions) override { unused(); }
    Future<void> update(const DocumentReference&, cloud::FieldUpdates) override { unused(); }
    Future<void> remove(const DocumentReference&) override { unused(); }
    Future<DocumentReference> add(const cloud::CollectionReference&, CloudMap) override { unused(); }
    Stream<cloud::CloudQuerySnapshot> querySnapshots(const cloud::CloudQuery&, cloud::MetadataChanges) override {
        unused();
    }
    Future<void> commit(cloud::WriteBatch) override { unused(); }
    Future<void> runTransaction(cloud::TransactionBody, cloud::TransactionOptions) override { unused(); }

    StreamController<CloudDocumentSnapshot> controller;
    std::vector<std::string> watched;

private:
    [[noreturn]] static void unused() { throw std::logic_error("not used by these tests"); }
};

TEST(DocumentServerStateWatchTest, EveryChangeOfTheRecordGivesAState) {
    ManualScheduler scheduler;
    WatchOnlyDatabase database(scheduler);
    std::vector<DocumentServerState> states;
    int errors = 0;
    const Subscription subscription = watchDocumentServerState(database, "doc-1")
                                          .listen([&](const DocumentServerState& s) { states.push_back(s); },
                                                  [&](std::exception_ptr) { ++errors; });
    EXPECT_EQ(database.watched, (std::vector<std::string>{"documents/doc-1"}));

    const DocumentReference reference("documents/doc-1");
    database.controller.add(CloudDocumentSnapshot{reference, true, {{"hold", CloudMap{{"active", true}}}}, {}});
    database.controller.add(CloudDocumentSnapshot{reference, false, {}, {}});
    database.controller.addError(std::make_exception_ptr(std::runtime_error("permission-denied")));
    scheduler.runUntilIdle();

    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].legalHold);
    EXPECT_EQ(states[1], DocumentServerState{});
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace quorvel::documents
