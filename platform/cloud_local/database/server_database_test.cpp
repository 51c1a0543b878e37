#include "cloud_local/database/server_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/cloud_error_codes.h"
#include "cloud_local/database/database_test_support.h"
#include "cloud_local/database/document_size.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudMap;
using cloud::CloudValue;
using cloud::DocumentReference;
using cloud::WriteKind;
using cloud::WriteOperation;
using namespace testing;

WriteOperation setOp(const std::string& path, CloudMap data) {
    return WriteOperation{WriteKind::set, DocumentReference(path), std::move(data), {}, {}};
}
WriteOperation updateOp(const std::string& path, cloud::FieldUpdates updates) {
    return WriteOperation{WriteKind::update, DocumentReference(path), {}, {}, std::move(updates)};
}
WriteOperation removeOp(const std::string& path) {
    return WriteOperation{WriteKind::remove, DocumentReference(path), {}, {}, {}};
}

class ServerDatabaseTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    FakeWallClock clock{kTestTime};
    SqliteDatabase db{std::string(SqliteDatabase::kInMemory)};
    // What the rules were asked, with copies of the documents they were shown.
    struct Seen {
        AccessKind kind;
        std::string path;
        std::optional<RequestAuth> auth;
        std::optional<CloudMap> existing;
        std::optional<CloudMap> incoming;
    };
    std::vector<Seen> seen;
    std::function<bool(const AccessRequest&, RuleDocuments&)> decide = [](const AccessRequest&, RuleDocuments&) {
        return true;
    };
    FunctionRules rules{[this](const AccessRequest& request, RuleDocuments& documents) {
        seen.push_back(Seen{request.kind, request.path, request.auth,
                            request.existing ? std::optional<CloudMap>(*request.existing) : std::nullopt,
                            request.incoming ? std::optional<CloudMap>(*request.incoming) : std::nullopt});
        return decide(request, documents);
    }};
    ServerDatabase server{db, rules, clock, scheduler};
    const Caller alice = Caller::user(userAuth("alice"));
};

TEST_F(ServerDatabaseTest, CommitsStampOneStrictlyIncreasingServerTime) {
    const auto first = server.commit(Caller::server(), {setOp("notes/a", {{"n", 1}}), setOp("notes/b", {{"n", 2}})});
    // The clock stands still: the next commit still gets a later time.
    const auto second = server.commit(Caller::server(), {setOp("notes/a", {{"n", 3}})});
    EXPECT_EQ(first.commitTime, cloud::CloudTimestamp::fromTimePoint(kTestTime));
    EXPECT_EQ(second.commitTime.micros, first.commitTime.micros + 1);

    const auto a = server.get(Caller::server(), "notes/a");
    const auto b = server.get(Caller::server(), "notes/b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->data, (CloudMap{{"n", 3}}));
    EXPECT_EQ(a->createTime, first.commitTime.toTimePoint());
    EXPECT_EQ(a->updateTime, second.commitTime.toTimePoint());
    EXPECT_EQ(a->version, b->version + 1);
    EXPECT_EQ(b->updateTime, first.commitTime.toTimePoint());
}

TEST_F(ServerDatabaseTest, SentinelsTakeTheCommitTime) {
    clock.set(kTestTime + std::chrono::seconds(5));
    const auto result = server.commit(alice, {setOp("notes/a", {{"at", cloud::FieldValue::serverTimestamp()}})});
    EXPECT_EQ(server.get(alice, "notes/a")->data.at("at"), CloudValue(result.commitTime));
}

TEST_F(ServerDatabaseTest, RulesSeeTheKindOfEachWriteWithExistingAndIncomingData) {
    server.commit(Caller::server(), {setOp("notes/kept", {{"v", 1}})});
    seen.clear();
    server.commit(alice, {setOp("notes/new", {{"v", 1}}), setOp("notes/kept", {{"v", 2}}),
                          updateOp("notes/new", {{cloud::FieldPath::parse("w"), 5}}), removeOp("notes/kept"),
                          removeOp("notes/never")});
    struct Expected {
        AccessKind kind;
        std::string path;
        std::optional<CloudMap> existing;
        std::optional<CloudMap> incoming;
    };
    const std::vector<Expected> expected = {
        {AccessKind::create, "notes/new", std::nullopt, CloudMap{{"v", 1}}},
        {AccessKind::update, "notes/kept", CloudMap{{"v", 1}}, CloudMap{{"v", 2}}},
        // A later write to the same document sees the batch's earlier write as existing.
        {AccessKind::update, "notes/new", CloudMap{{"v", 1}}, CloudMap{{"v", 1}, {"w", 5}}},
        {AccessKind::remove, "notes/kept", CloudMap{{"v", 2}}, std::nullopt},
        {AccessKind::remove, "notes/never", std::nullopt, std::nullopt},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t at = 0; at < expected.size(); ++at) {
        SCOPED_TRACE("write " + std::to_string(at) + " " + expected[at].path);
        EXPECT_EQ(seen[at].kind, expected[at].kind);
        EXPECT_EQ(seen[at].path, expected[at].path);
        EXPECT_EQ(seen[at].auth, alice.auth());
        EXPECT_EQ(seen[at].existing, expected[at].existing);
        EXPECT_EQ(seen[at].incoming, expected[at].incoming);
    }
}

TEST_F(ServerDatabaseTest, RefusedWriteLeavesTheWholeBatchUnwritten) {
    server.commit(Caller::server(), {setOp("notes/old", {{"v", 1}})});
    const auto changesBefore = server.store().lastChange();
    // The rules read other documents as they were before the batch.
    std::vector<bool> firstVisible;
    decide = [&firstVisible](const AccessRequest& request, RuleDocuments& documents) {
        firstVisible.push_back(documents.read("notes/first").has_value());
        return request.path != "notes/refused";
    };
    const std::string code = codeOfCall([&] {
        server.commit(alice, {setOp("notes/first", {{"v", 1}}), removeOp("notes/old"), setOp("notes/refused", {})});
    });
    EXPECT_EQ(code, cloud::codes::kPermissionDenied);
    EXPECT_EQ(firstVisible, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(server.store().get("notes/first"));
    EXPECT_TRUE(server.store().get("notes/old"));
    EXPECT_EQ(server.store().lastChange(), changesBefore);
}

TEST_F(ServerDatabaseTest, ServerCallerSkipsTheRules) {
    decide = [](const AccessRequest&, RuleDocuments&) { return false; };
    server.commit(Caller::server(), {setOp("notes/a", {{"v", 1}})});
    EXPECT_TRUE(server.get(Caller::server(), "notes/a"));
    EXPECT_EQ(
        server.runQuery(Caller::server(), cloud::CloudQuery::collection(cloud::CollectionReference("notes"))).size(),
        1U);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(codeOfCall([&] { server.get(alice, "notes/a"); }), cloud::codes::kPermissionDenied);
    EXPECT_EQ(codeOfCall([&] { server.get(Caller::nobody(), "notes/missing"); }), cloud::codes::kPermissionDenied);
    EXPECT_FALSE(seen.back().auth.has_value()) << "nobody carries no auth";
}

TEST_F(ServerDatabaseTest, OneUnreadableDocumentRefusesTheWholeQuery) {
    server.commit(Caller::server(),
                  {setOp("notes/a", {{"userId", "alice"}, {"n", 1}}), setOp("notes/b", {{"userId", "bob"}, {"n", 2}}),
                   setOp("notes/c", {{"userId", "alice"}, {"n", 3}})});
    decide = ownerOnly;
    const auto notes = cloud::CloudQuery::collection(cloud::CollectionReference("notes"));
    EXPECT_EQ(codeOfCall([&] { server.runQuery(alice, notes); }), cloud::codes::kPermissionDenied);
    const auto mine = server.runQuery(alice, notes.where("userId", cloud::FilterOp::equal, "alice"));
    ASSERT_EQ(mine.size(), 2U);
    EXPECT_EQ(mine[0].path, "notes/a");
    EXPECT_EQ(mine[1].path, "notes/c");
    EXPECT_EQ(seen.back().kind, AccessKind::list);
    // Bob's note lies past the limit, so the query never returns it.
    EXPECT_EQ(server.runQuery(alice, notes.orderBy("n").limit(1)).size(), 1U);
}

TEST_F(ServerDatabaseTest, HostedLimitsAndPreconditions) {
    std::vector<WriteOperation> many;
    for (int at = 0; at <= 500; ++at) {
        many.push_back(setOp("notes/n" + std::to_string(at), {}));
    }
    try {
        server.commit(alice, many);
        ADD_FAILURE() << "501 writes were accepted";
    } catch (const cloud::DatabaseFailure& failure) {
        EXPECT_EQ(failure.code(), cloud::codes::kInvalidArgument);
        EXPECT_EQ(failure.message(), cloud::WriteBatch::kTooManyWritesMessage);
    }
    many.pop_back();
    EXPECT_EQ(server.commit(alice, many).documents.size(), 500U);

    EXPECT_EQ(codeOfCall([&] {
                  server.commit(alice, {updateOp("notes/missing", {{cloud::FieldPath::parse("a"), 1}})});
              }),
              cloud::codes::kNotFound);
    EXPECT_FALSE(server.store().get("notes/missing"));
}

TEST_F(ServerDatabaseTest, DocumentsUpToTheSizeLimitAreStored) {
    const std::string path = "notes/big";
    const std::size_t overhead = documentSize(path, {{"text", ""}});
    const std::string fits(kMaxDocumentBytes - overhead, 'x');
    EXPECT_EQ(documentSize(path, {{"text", fits}}), kMaxDocumentBytes);
    server.commit(alice, {setOp(path, {{"text", fits}})});

    try {
        server.commit(alice, {updateOp(path, {{cloud::FieldPath::parse("more"), true}})});
        ADD_FAILURE() << "an oversized document was stored";
    } catch (const cloud::DatabaseFailure& failure) {
        EXPECT_EQ(failure.code(), cloud::codes::kInvalidArgument);
        EXPECT_EQ(failure.message(), documentTooLargeMessage(path, kMaxDocumentBytes + 6));
    }
    EXPECT_FALSE(server.store().get(path)->data.contains("more"));
}

TEST_F(ServerDatabaseTest, ReadVersionsThatNoLongerHoldAbort) {
    server.commit(Caller::server(), {setOp("notes/a", {{"v", 1}})});
    const ReadVersion readA = ReadVersion::of(server.get(alice, "notes/a"));
    const ReadVersion readMissing = ReadVersion::of(server.get(alice, "notes/b"));
    EXPECT_EQ(readMissing, ReadVersion{});

    server.commit(alice, {setOp("notes/c", {})}, {{"notes/a", readA}, {"notes/b", readMissing}});

    server.commit(Caller::server(), {setOp("notes/b", {})});
    EXPECT_EQ(codeOfCall([&] {
                  server.commit(alice, {setOp("notes/c", {{"x", 1}})}, {{"notes/b", readMissing}});
              }),
              cloud::codes::kAborted);
    EXPECT_FALSE(server.store().get("notes/c")->data.contains("x"));

    // Deleted and created again: the version starts over but the update time tells.
    server.commit(Caller::server(), {removeOp("notes/a")});
    server.commit(Caller::server(), {setOp("notes/a", {{"v", 1}})});
    EXPECT_EQ(codeOfCall([&] {
                  server.commit(alice, {setOp("notes/a", {{"v", 2}})}, {{"notes/a", readA}});
              }),
              cloud::codes::kAborted);
}

TEST_F(ServerDatabaseTest, ListenersHearOnlyChangesOfTheirTarget) {
    server.commit(Caller::server(), {setOp("notes/a", {{"n", 1}}), setOp("other/x", {{"n", 1}})});
    std::vector<ListenResult> documentEvents;
    std::vector<ListenResult> queryEvents;
    const auto [documentId, documentNow] =
        server.listenDocument(alice, "notes/a", [&](const ListenResult& result) { documentEvents.push_back(result); });
    const auto query =
        cloud::CloudQuery::collection(cloud::CollectionReference("notes")).where("n", cloud::FilterOp::greaterThan, 1);
    const auto [queryId, queryNow] =
        server.listenQuery(alice, query, [&](const ListenResult& result) { queryEvents.push_back(result); });
    EXPECT_NE(documentId, 0U);
    ASSERT_EQ(documentNow.documents.size(), 1U);
    EXPECT_TRUE(queryNow.documents.empty());

    server.commit(alice, {setOp("other/x", {{"n", 2}})});
    server.commit(alice, {setOp("notes/b", {{"n", 0}})});
    EXPECT_TRUE(documentEvents.empty());
    EXPECT_TRUE(queryEvents.empty());

    server.commit(alice, {setOp("notes/b", {{"n", 5}})});
    ASSERT_EQ(queryEvents.size(), 1U);
    EXPECT_EQ(queryEvents[0].documents.at(0).path, "notes/b");
    EXPECT_TRUE(documentEvents.empty());

    server.commit(alice, {removeOp("notes/a")});
    ASSERT_EQ(documentEvents.size(), 1U);
    EXPECT_TRUE(documentEvents[0].documents.empty());

    // Leaving the query's result is a change too.
    server.commit(alice, {setOp("notes/b", {{"n", 1}})});
    ASSERT_EQ(queryEvents.size(), 2U);
    EXPECT_TRUE(queryEvents[1].documents.empty());

    server.stopListening(documentId);
    server.stopListening(queryId);
    EXPECT_EQ(server.listenerCount(), 0U);
}

TEST_F(ServerDatabaseTest, ListenerEndsWithItsFirstFailureAndInactiveOnesAreDropped) {
    decide = ownerOnly;
    server.commit(alice, {setOp("notes/a", {{"userId", "alice"}})});
    std::vector<ListenResult> events;
    const auto [id, now] = server.listenDocument(alice, "notes/a", [&](const ListenResult& r) { events.push_back(r); });
    bool active = true;
    server.listenDocument(
        alice, "notes/a", [](const ListenResult&) { ADD_FAILURE() << "inactive listener called"; },
        [&active] { return active; });
    EXPECT_EQ(server.listenerCount(), 2U);
    active = false;

    server.commit(Caller::server(), {setOp("notes/a", {{"userId", "bob"}})});
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(failureCode(events[0].failure), cloud::codes::kPermissionDenied);
    EXPECT_EQ(server.listenerCount(), 0U);

    const auto refused = server.listenDocument(alice, "notes/a", [](const ListenResult&) {});
    EXPECT_EQ(refused.first, 0U);
    EXPECT_EQ(failureCode(refused.second.failure), cloud::codes::kPermissionDenied);
    EXPECT_EQ(server.listenerCount(), 0U);
}

TEST_F(ServerDatabaseTest, PollRunsOnlyWhileListenersExist) {
    EXPECT_EQ(scheduler.pendingCount(), 0U);
    const auto [id, now] = server.listenDocument(alice, "notes/a", [](const ListenResult&) {});
    EXPECT_EQ(scheduler.pendingCount(), 1U);
    scheduler.advance(ServerDatabase::kExternalChangePollInterval * 3);
    EXPECT_EQ(scheduler.pendingCount(), 1U);
    server.stopListening(id);
    scheduler.advance(ServerDatabase::kExternalChangePollInterval);
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

// Two connections on one database file, as two processes on one data folder.
class SharedFileTest : public ::testing::Test {
protected:
    TestFolder folder;
    ManualScheduler scheduler;
    FakeWallClock clock{kTestTime};
    OpenRules rules;
    SqliteDatabase db{folder.file("cloud.sqlite"), SqliteOptions{0, false}};
    ServerDatabase server{db, rules, clock, scheduler};
    SqliteDatabase otherDb{folder.file("cloud.sqlite"), SqliteOptions{0, false}};
    DocumentStore otherStore{otherDb};

    void writeElsewhere(const std::string& path, CloudMap data) {
        SqliteTransaction transaction(otherDb);
        otherStore.put(StoredDocument{path, std::move(data), kTestTime, kTestTime, 1});
        transaction.commit();
    }
};

TEST_F(SharedFileTest, ChangesOfAnotherConnectionReachListenersAtTheNextPoll) {
    std::vector<ListenResult> events;
    const auto query = cloud::CloudQuery::collection(cloud::CollectionReference("notes"));
    const auto started =
        server.listenQuery(Caller::server(), query, [&](const ListenResult& r) { events.push_back(r); });
    EXPECT_TRUE(started.second.documents.empty());

    writeElsewhere("notes/x", {{"from", "elsewhere"}});
    writeElsewhere("elsewhere/y", {});
    EXPECT_TRUE(events.empty());
    scheduler.advance(ServerDatabase::kExternalChangePollInterval);
    ASSERT_EQ(events.size(), 1U);
    ASSERT_EQ(events[0].documents.size(), 1U);
    EXPECT_EQ(events[0].documents[0].data, (CloudMap{{"from", "elsewhere"}}));

    // Own commits are not heard twice.
    server.commit(Caller::server(), {setOp("notes/z", {})});
    EXPECT_EQ(events.size(), 2U);
    scheduler.advance(ServerDatabase::kExternalChangePollInterval * 2);
    EXPECT_EQ(events.size(), 2U);
}

TEST_F(SharedFileTest, TrimmedChangeLogReRunsEveryListener) {
    std::vector<ListenResult> events;
    server.listenDocument(Caller::server(), "notes/a", [&](const ListenResult& r) { events.push_back(r); });
    {
        SqliteTransaction transaction(otherDb);
        otherStore.put(StoredDocument{"notes/a", {{"v", 1}}, kTestTime, kTestTime, 1});
        // Enough later changes that the log no longer holds the one above.
        for (std::int64_t at = 0; at <= DocumentStore::kChangeLogKept + DocumentStore::kChangeLogTrimInterval; ++at) {
            otherStore.put(StoredDocument{"filler/f" + std::to_string(at % 7), {}, kTestTime, kTestTime, at + 1});
        }
        transaction.commit();
    }
    ASSERT_EQ(server.store().changedPathsSince(0),
              std::vector<std::string>{std::string(DocumentStore::kEverythingChanged)});
    scheduler.advance(ServerDatabase::kExternalChangePollInterval);
    ASSERT_EQ(events.size(), 1U);
    ASSERT_EQ(events[0].documents.size(), 1U);
    EXPECT_EQ(events[0].documents[0].data, (CloudMap{{"v", 1}}));
}

TEST_F(SharedFileTest, DatabaseLockedByAnotherProcessFailsUnavailable) {
    otherDb.exec("BEGIN IMMEDIATE");
    try {
        server.commit(Caller::server(), {setOp("notes/a", {})});
        ADD_FAILURE() << "committed through another connection's lock";
    } catch (const cloud::DatabaseFailure& failure) {
        EXPECT_EQ(failure.code(), cloud::codes::kUnavailable);
    }
    otherDb.exec("ROLLBACK");
    server.commit(Caller::server(), {setOp("notes/a", {})});
    EXPECT_TRUE(server.get(Caller::server(), "notes/a"));
}

}  // namespace
}  // namespace quorvel::cloud_local
