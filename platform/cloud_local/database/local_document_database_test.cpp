#include "cloud_local/database/local_document_database.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud/cloud_error_codes.h"
#include "cloud_local/database/database_test_support.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudArray;
using cloud::CloudDocumentSnapshot;
using cloud::CloudMap;
using cloud::CloudQuery;
using cloud::CloudQuerySnapshot;
using cloud::CloudValue;
using cloud::CollectionReference;
using cloud::DocumentChangeType;
using cloud::DocumentReference;
using cloud::FieldPath;
using cloud::FieldValue;
using cloud::FilterOp;
using namespace testing;

class CountingRandom final : public cloud::RandomSource {
public:
    void fill(std::span<std::uint8_t> out) override {
        for (auto& byte : out) {
            byte = next_++;
        }
    }

private:
    std::uint8_t next_ = 0;
};

// One device session: its own network switch, signed-in user and port.
struct Client {
    Client(ServerDatabase& server, Scheduler& scheduler, Caller who)
        : caller(std::move(who)),
          database(
              server, [this] { return caller; }, reachability, scheduler, std::make_unique<CountingRandom>()) {}

    Reachability reachability;
    Caller caller;
    LocalDocumentDatabase database;
};

const DocumentReference kNote("notes/n1");
const CollectionReference kNotes("notes");

class LocalDocumentDatabaseTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    FakeWallClock clock{kTestTime};
    SqliteDatabase db{std::string(SqliteDatabase::kInMemory)};
    std::function<bool(const AccessRequest&, RuleDocuments&)> decide = [](const AccessRequest&, RuleDocuments&) {
        return true;
    };
    FunctionRules rules{
        [this](const AccessRequest& request, RuleDocuments& documents) { return decide(request, documents); }};
    ServerDatabase server{db, rules, clock, scheduler};
    Client alice{server, scheduler, Caller::user(userAuth("alice"))};
    Client bob{server, scheduler, Caller::user(userAuth("bob"))};

    template <class T>
    T await(const Future<T>& future) {
        scheduler.runUntilIdle();
        return future.value();
    }
    void await(const Future<void>& future) {
        scheduler.runUntilIdle();
        future.value();
    }
    template <class T>
    std::string failureOf(const Future<T>& future) {
        scheduler.runUntilIdle();
        EXPECT_TRUE(future.hasFailed());
        return future.hasFailed() ? failureCode(future.exception()) : std::string();
    }
    void serverSet(const std::string& path, CloudMap data) {
        server.commit(Caller::server(),
                      {cloud::WriteOperation{cloud::WriteKind::set, DocumentReference(path), std::move(data), {}, {}}});
    }
};

TEST_F(LocalDocumentDatabaseTest, WritesAndReadsWithSentinelsEndToEnd) {
    auto& database = alice.database;
    const auto written = database.set(
        kNote,
        {{"title", "a"}, {"count", 1}, {"tags", CloudArray{"x"}}, {"at", FieldValue::serverTimestamp()}, {"gone", 1}});
    EXPECT_FALSE(written.isReady()) << "completes through the scheduler, not inside the call";
    await(written);
    await(database.update(kNote, {{FieldPath::parse("count"), FieldValue::increment(std::int64_t{2})},
                                  {FieldPath::parse("tags"), FieldValue::arrayUnion({"x", "y"})},
                                  {FieldPath::parse("gone"), FieldValue::deleteField()},
                                  {FieldPath::parse("nested.deep"), true}}));
    await(database.set(kNote, {{"extra", 1}}, cloud::SetOptions::mergeAll()));

    const CloudDocumentSnapshot read = await(database.get(kNote));
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(read.reference, kNote);
    EXPECT_EQ(read.data, (CloudMap{{"title", "a"},
                                   {"count", 3},
                                   {"tags", CloudArray{"x", "y"}},
                                   {"at", cloud::CloudTimestamp::fromTimePoint(kTestTime)},
                                   {"nested", CloudMap{{"deep", true}}},
                                   {"extra", 1}}));
    EXPECT_EQ(read.metadata, cloud::SnapshotMetadata{});

    await(database.remove(kNote));
    EXPECT_FALSE(await(database.get(kNote)).exists);
    await(database.remove(kNote));  // deleting a missing document succeeds

    const DocumentReference added = await(database.add(kNotes, {{"title", "b"}}));
    EXPECT_EQ(added.path().rfind("notes/", 0), 0U);
    EXPECT_EQ(added.id().size(), cloud::kAutoIdLength);
    EXPECT_EQ(await(bob.database.get(added)).data, (CloudMap{{"title", "b"}}));
}

TEST_F(LocalDocumentDatabaseTest, RefusedWritesAndBadDataAreReportedAsTheHostedServiceDoes) {
    EXPECT_EQ(failureOf(alice.database.update(kNote, {{FieldPath::parse("a"), 1}})), cloud::codes::kNotFound);
    EXPECT_THROW(alice.database.set(kNote, {{"a", CloudArray{FieldValue::serverTimestamp()}}}), cloud::DatabaseFailure);
    EXPECT_THROW(alice.database.update(kNote, {}), cloud::DatabaseFailure);

    decide = ownerOnly;
    cloud::WriteBatch batch;
    batch.set(kNotes.doc("a"), {{"userId", "alice"}})
        .set(kNotes.doc("b"), {{"userId", "alice"}})
        .set(kNotes.doc("c"), {{"userId", "bob"}});
    EXPECT_EQ(failureOf(alice.database.commit(batch)), cloud::codes::kPermissionDenied);
    EXPECT_FALSE(server.get(Caller::server(), "notes/a"));
    EXPECT_FALSE(server.get(Caller::server(), "notes/b"));

    cloud::WriteBatch full;
    for (std::size_t at = 0; at < cloud::WriteBatch::kMaxWrites; ++at) {
        full.set(kNotes.doc("n" + std::to_string(at)), {{"userId", "alice"}});
    }
    EXPECT_EQ(codeOfCall([&] { full.remove(kNotes.doc("one-more")); }), cloud::codes::kInvalidArgument);
    await(alice.database.commit(full));
    EXPECT_TRUE(server.get(Caller::server(), "notes/n499"));

    // A transaction has no client-side count; the server refuses it.
    const auto tooMany = alice.database.runTransaction([this](std::shared_ptr<cloud::Transaction> transaction) {
        for (int at = 0; at <= 500; ++at) {
            transaction->set(kNotes.doc("t" + std::to_string(at)), {{"userId", "alice"}});
        }
        return makeReadyFuture(scheduler);
    });
    EXPECT_EQ(failureOf(tooMany), cloud::codes::kInvalidArgument);
    EXPECT_FALSE(server.get(Caller::server(), "notes/t0"));
}

TEST_F(LocalDocumentDatabaseTest, QueriesRunOnTheServerAndListEveryDocumentAsAdded) {
    serverSet("notes/a", {{"rank", 3}, {"kind", "x"}});
    serverSet("notes/b", {{"rank", 1}, {"kind", "x"}});
    serverSet("notes/c", {{"rank", 2}, {"kind", "y"}});
    serverSet("notes/d", {{"rank", 0}, {"kind", "x"}});
    serverSet("other/e", {{"rank", 1}, {"kind", "x"}});

    const auto query = CloudQuery::collection(kNotes).where("kind", FilterOp::equal, "x").orderBy("rank").limit(2);
    const CloudQuerySnapshot result = await(alice.database.getQuery(query));
    ASSERT_EQ(result.size(), 2U);
    EXPECT_EQ(result.documents[0].reference.path(), "notes/d");
    EXPECT_EQ(result.documents[1].reference.path(), "notes/b");
    ASSERT_EQ(result.changes.size(), 2U);
    for (int at = 0; at < 2; ++at) {
        EXPECT_EQ(result.changes[at].type, DocumentChangeType::added);
        EXPECT_EQ(result.changes[at].oldIndex, -1);
        EXPECT_EQ(result.changes[at].newIndex, at);
        EXPECT_EQ(result.changes[at].document, result.documents[at]);
    }
    EXPECT_FALSE(result.metadata.fromCache);
    EXPECT_TRUE(alice.database.isCached("notes/d"));
    EXPECT_FALSE(alice.database.isCached("notes/a"));

    EXPECT_EQ(failureOf(alice.database.getQuery(CloudQuery::collection(kNotes).limitToLast(1))),
              cloud::codes::kInvalidArgument);
}

TEST_F(LocalDocumentDatabaseTest, ListenersHearAnotherClientsCommitsWithHostedChangeIndexes) {
    serverSet("notes/a", {{"rank", 1}});
    serverSet("notes/c", {{"rank", 3}});
    Recorder<CloudQuerySnapshot> query(bob.database.querySnapshots(CloudQuery::collection(kNotes).orderBy("rank")));
    Recorder<CloudDocumentSnapshot> document(bob.database.snapshots(kNotes.doc("a")));
    scheduler.runUntilIdle();
    ASSERT_EQ(query.events.size(), 1U);
    EXPECT_EQ(query.last().changes.size(), 2U);
    ASSERT_EQ(document.events.size(), 1U);
    EXPECT_EQ(document.last().data, (CloudMap{{"rank", 1}}));

    cloud::WriteBatch batch;
    batch.set(kNotes.doc("b"), {{"rank", 2}}).set(kNotes.doc("a"), {{"rank", 4}}).remove(kNotes.doc("c"));
    await(alice.database.commit(batch));

    ASSERT_EQ(query.events.size(), 2U);
    const CloudQuerySnapshot& after = query.last();
    ASSERT_EQ(after.size(), 2U);
    EXPECT_EQ(after.documents[0].reference.id(), "b");
    EXPECT_EQ(after.documents[1].reference.id(), "a");
    struct Expected {
        DocumentChangeType type;
        std::string id;
        int oldIndex;
        int newIndex;
    };
    // Replayed in turn on [a, c]: remove c -> [a]; add b -> [a, b]; a moves -> [b, a].
    const std::vector<Expected> expected = {{DocumentChangeType::removed, "c", 1, -1},
                                            {DocumentChangeType::added, "b", -1, 1},
                                            {DocumentChangeType::modified, "a", 0, 1}};
    ASSERT_EQ(after.changes.size(), expected.size());
    for (std::size_t at = 0; at < expected.size(); ++at) {
        SCOPED_TRACE("change " + std::to_string(at));
        EXPECT_EQ(after.changes[at].type, expected[at].type);
        EXPECT_EQ(after.changes[at].document.reference.id(), expected[at].id);
        EXPECT_EQ(after.changes[at].oldIndex, expected[at].oldIndex);
        EXPECT_EQ(after.changes[at].newIndex, expected[at].newIndex);
    }
    ASSERT_EQ(document.events.size(), 2U);
    EXPECT_EQ(document.last().data, (CloudMap{{"rank", 4}}));

    // Writing the same data again changes nothing a listener sees.
    await(alice.database.set(kNotes.doc("a"), {{"rank", 4}}));
    EXPECT_EQ(query.events.size(), 2U);
    EXPECT_EQ(document.events.size(), 2U);

    await(alice.database.remove(kNotes.doc("a")));
    ASSERT_EQ(document.events.size(), 3U);
    EXPECT_FALSE(document.last().exists);
    EXPECT_TRUE(query.errors.empty());
    EXPECT_FALSE(query.done);
}

TEST_F(LocalDocumentDatabaseTest, PermissionErrorEndsTheListener) {
    decide = ownerOnly;
    await(bob.database.set(kNotes.doc("b"), {{"userId", "bob"}}));
    Recorder<CloudQuerySnapshot> query(bob.database.querySnapshots(CloudQuery::collection(kNotes)));
    Recorder<CloudDocumentSnapshot> document(bob.database.snapshots(kNotes.doc("b")));
    scheduler.runUntilIdle();
    ASSERT_EQ(query.events.size(), 1U);
    ASSERT_EQ(document.events.size(), 1U);
    EXPECT_EQ(server.listenerCount(), 2U);

    // Alice's note would now be in Bob's query: the whole query is refused.
    await(alice.database.set(kNotes.doc("a"), {{"userId", "alice"}}));
    ASSERT_EQ(query.errors.size(), 1U);
    EXPECT_EQ(failureCode(query.errors[0]), cloud::codes::kPermissionDenied);
    EXPECT_TRUE(query.done);
    EXPECT_EQ(query.events.size(), 1U);

    serverSet("notes/b", {{"userId", "alice"}});
    scheduler.runUntilIdle();
    ASSERT_EQ(document.errors.size(), 1U);
    EXPECT_EQ(failureCode(document.errors[0]), cloud::codes::kPermissionDenied);
    EXPECT_TRUE(document.done);
    EXPECT_EQ(server.listenerCount(), 0U);
    EXPECT_EQ(bob.database.listenerCount(), 0U);

    // Refused from the start: an error event, then done.
    Recorder<CloudDocumentSnapshot> refused(bob.database.snapshots(kNotes.doc("a")));
    scheduler.runUntilIdle();
    EXPECT_TRUE(refused.events.empty());
    EXPECT_EQ(refused.errors.size(), 1U);
    EXPECT_TRUE(refused.done);
}

TEST_F(LocalDocumentDatabaseTest, TwoAccountsSeeOnlyTheirOwnDocuments) {
    decide = ownerOnly;
    await(alice.database.set(kNotes.doc("a"), {{"userId", "alice"}, {"text", "alice's"}}));
    await(bob.database.set(kNotes.doc("b"), {{"userId", "bob"}}));

    EXPECT_EQ(failureOf(bob.database.get(kNotes.doc("a"))), cloud::codes::kPermissionDenied);
    EXPECT_EQ(failureOf(bob.database.set(kNotes.doc("a"), {{"userId", "bob"}})), cloud::codes::kPermissionDenied);
    EXPECT_EQ(failureOf(bob.database.remove(kNotes.doc("a"))), cloud::codes::kPermissionDenied);
    EXPECT_EQ(failureOf(bob.database.set(kNotes.doc("c"), {{"userId", "alice"}})), cloud::codes::kPermissionDenied);
    EXPECT_EQ(failureOf(alice.database.getQuery(CloudQuery::collection(kNotes))), cloud::codes::kPermissionDenied);

    const auto mine =
        await(alice.database.getQuery(CloudQuery::collection(kNotes).where("userId", FilterOp::equal, "alice")));
    ASSERT_EQ(mine.size(), 1U);
    EXPECT_EQ(mine.documents[0].data.at("text"), CloudValue("alice's"));

    Client nobody(server, scheduler, Caller::nobody());
    EXPECT_EQ(failureOf(nobody.database.get(kNotes.doc("b"))), cloud::codes::kPermissionDenied);
}

// A transaction body that increments "value" of the counter, waiting for `gate` between its
// read and its write.
cloud::TransactionBody incrementAfter(Future<void> gate, int& attempts) {
    return [gate, &attempts](std::shared_ptr<cloud::Transaction> transaction) {
        ++attempts;
        return transaction->get(kNote).then([gate, transaction](const CloudDocumentSnapshot& counter) {
            const std::int64_t value = counter.data.at("value").as<std::int64_t>();
            return gate.then([transaction, value] {
                transaction->update(kNote, {{FieldPath::parse("value"), value + 1}});
            });
        });
    };
}

TEST_F(LocalDocumentDatabaseTest, InterleavedTransactionsRetryUntilBothIncrementsCount) {
    serverSet(kNote.path(), {{"value", 0}});
    Promise<void> gate(scheduler);
    int aliceAttempts = 0;
    int bobAttempts = 0;
    const auto first = alice.database.runTransaction(incrementAfter(gate.future(), aliceAttempts));
    const auto second = bob.database.runTransaction(incrementAfter(gate.future(), bobAttempts));
    scheduler.runUntilIdle();
    EXPECT_EQ(aliceAttempts, 1);
    EXPECT_EQ(bobAttempts, 1);  // both have read 0 and wait

    gate.setValue();
    await(first);
    await(second);
    EXPECT_EQ(aliceAttempts + bobAttempts, 3) << "exactly one of them ran again";
    EXPECT_EQ(server.get(Caller::server(), kNote.path())->data.at("value"), CloudValue(2));
}

TEST_F(LocalDocumentDatabaseTest, TransactionEndings) {
    serverSet(kNote.path(), {{"value", 0}});
    struct Row {
        std::string name;
        std::function<Future<void>(std::shared_ptr<cloud::Transaction>)> body;
        std::string code;
        int attempts;
    };
    // Each attempt sees Bob change the counter between its read and its commit.
    auto contended = [this](std::shared_ptr<cloud::Transaction> transaction) {
        return transaction->get(kNote).then([this, transaction](const CloudDocumentSnapshot& counter) {
            const std::int64_t value = counter.data.at("value").as<std::int64_t>();
            return bob.database.set(kNote, {{"value", value + 10}}).then([transaction, value] {
                transaction->update(kNote, {{FieldPath::parse("value"), value + 1}});
            });
        });
    };
    auto failing = [this](std::shared_ptr<cloud::Transaction>) {
        return makeFailedFuture<void>(scheduler, std::runtime_error("body failed"));
    };
    auto readAfterWrite = [](std::shared_ptr<cloud::Transaction> transaction) {
        transaction->set(kNote, {{"value", 5}});
        return transaction->get(kNote).then([](const CloudDocumentSnapshot&) {});
    };
    auto throwing = [](std::shared_ptr<cloud::Transaction> transaction) -> Future<void> {
        transaction->set(kNote, {{"value", CloudArray{FieldValue::deleteField()}}});
        throw std::logic_error("not reached");
    };
    const std::vector<Row> rows = {
        {"more contention than attempts", contended, std::string(cloud::codes::kAborted), 3},
        {"failing body is not retried", failing, "(not a DatabaseFailure)", 1},
        {"read after write", readAfterWrite, std::string(cloud::codes::kInvalidArgument), 1},
        {"invalid write throws in the body", throwing, std::string(cloud::codes::kInvalidArgument), 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int attempts = 0;
        const auto body = row.body;
        const auto done = alice.database.runTransaction(
            [&attempts, body](std::shared_ptr<cloud::Transaction> transaction) {
                ++attempts;
                return body(std::move(transaction));
            },
            cloud::TransactionOptions{3});
        EXPECT_EQ(failureOf(done), row.code);
        EXPECT_EQ(attempts, row.attempts);
    }
    EXPECT_EQ(server.get(Caller::server(), kNote.path())->data.at("value").as<std::int64_t>() % 10, 0)
        << "no transaction's write landed";
    EXPECT_THROW(alice.database.runTransaction(
                     [this](std::shared_ptr<cloud::Transaction>) { return makeReadyFuture(scheduler); },
                     cloud::TransactionOptions{0}),
                 cloud::DatabaseFailure);
}

TEST_F(LocalDocumentDatabaseTest, UnreachableClientAnswersFromItsCacheAndRefusesWrites) {
    await(alice.database.set(kNotes.doc("a"), {{"n", 1}}));
    serverSet("notes/b", {{"n", 2}});
    serverSet("notes/c", {{"n", 3}});
    EXPECT_FALSE(await(alice.database.get(kNotes.doc("gone"))).exists);
    await(alice.database.get(kNotes.doc("b")));

    const auto fromCacheOnline = await(alice.database.get(kNotes.doc("a"), cloud::GetSource::cache));
    EXPECT_TRUE(fromCacheOnline.metadata.fromCache);
    EXPECT_EQ(failureOf(alice.database.get(kNotes.doc("c"), cloud::GetSource::cache)), cloud::codes::kUnavailable);

    alice.reachability.setUnreachable(true);
    const auto cached = await(alice.database.get(kNotes.doc("a")));
    EXPECT_TRUE(cached.exists);
    EXPECT_TRUE(cached.metadata.fromCache);
    EXPECT_EQ(cached.data, (CloudMap{{"n", 1}}));
    const auto knownMissing = await(alice.database.get(kNotes.doc("gone")));
    EXPECT_FALSE(knownMissing.exists);
    EXPECT_TRUE(knownMissing.metadata.fromCache);

    const auto uncached = alice.database.get(kNotes.doc("c"));
    EXPECT_EQ(failureOf(uncached), cloud::codes::kUnavailable);
    EXPECT_EQ(messageOf(uncached.exception()), LocalDocumentDatabase::kOfflineGetMessage);
    EXPECT_EQ(failureOf(alice.database.get(kNotes.doc("a"), cloud::GetSource::server)), cloud::codes::kUnavailable);
    EXPECT_EQ(failureOf(alice.database.getQuery(CloudQuery::collection(kNotes), cloud::GetSource::server)),
              cloud::codes::kUnavailable);

    const auto query =
        await(alice.database.getQuery(CloudQuery::collection(kNotes).orderBy("n", cloud::Direction::descending)));
    EXPECT_TRUE(query.metadata.fromCache);
    ASSERT_EQ(query.size(), 2U);
    EXPECT_EQ(query.documents[0].reference.id(), "b");
    EXPECT_EQ(query.documents[1].reference.id(), "a");

    EXPECT_EQ(failureOf(alice.database.set(kNotes.doc("a"), {})), cloud::codes::kUnavailable);
    EXPECT_EQ(failureOf(alice.database.update(kNotes.doc("a"), {{FieldPath::parse("n"), 5}})),
              cloud::codes::kUnavailable);
    EXPECT_EQ(failureOf(alice.database.remove(kNotes.doc("a"))), cloud::codes::kUnavailable);
    EXPECT_EQ(failureOf(alice.database.add(kNotes, {})), cloud::codes::kUnavailable);
    EXPECT_EQ(failureOf(alice.database.commit(cloud::WriteBatch{})), cloud::codes::kUnavailable);
    EXPECT_EQ(failureOf(alice.database.runTransaction(
                  [this](std::shared_ptr<cloud::Transaction>) { return makeReadyFuture(scheduler); })),
              cloud::codes::kUnavailable);
    EXPECT_EQ(server.get(Caller::server(), "notes/a")->data, (CloudMap{{"n", 1}}));

    alice.reachability.setUnreachable(false);
    EXPECT_FALSE(await(alice.database.get(kNotes.doc("a"))).metadata.fromCache);
}

TEST_F(LocalDocumentDatabaseTest, ListenersReportGoingOfflineAndBackAsMetadata) {
    serverSet("notes/a", {{"n", 1}});
    Recorder<CloudDocumentSnapshot> withMetadata(
        alice.database.snapshots(kNotes.doc("a"), cloud::MetadataChanges::include));
    Recorder<CloudDocumentSnapshot> plain(alice.database.snapshots(kNotes.doc("a")));
    Recorder<CloudQuerySnapshot> query(
        alice.database.querySnapshots(CloudQuery::collection(kNotes), cloud::MetadataChanges::include));
    scheduler.runUntilIdle();

    alice.reachability.setUnreachable(true);
    scheduler.runUntilIdle();
    ASSERT_EQ(withMetadata.events.size(), 2U);
    EXPECT_TRUE(withMetadata.last().metadata.fromCache);
    EXPECT_EQ(withMetadata.last().data, (CloudMap{{"n", 1}}));
    EXPECT_EQ(plain.events.size(), 1U);
    ASSERT_EQ(query.events.size(), 2U);
    EXPECT_TRUE(query.last().metadata.fromCache);
    EXPECT_TRUE(query.last().changes.empty());
    EXPECT_EQ(server.listenerCount(), 0U);

    // Changed on the server meanwhile: online again, the change arrives with the server's word.
    serverSet("notes/a", {{"n", 2}});
    scheduler.runUntilIdle();
    EXPECT_EQ(plain.events.size(), 1U);
    alice.reachability.setUnreachable(false);
    scheduler.runUntilIdle();
    ASSERT_EQ(withMetadata.events.size(), 3U);
    EXPECT_FALSE(withMetadata.last().metadata.fromCache);
    EXPECT_EQ(withMetadata.last().data, (CloudMap{{"n", 2}}));
    ASSERT_EQ(plain.events.size(), 2U);
    EXPECT_FALSE(plain.last().metadata.fromCache);
    ASSERT_EQ(query.events.size(), 3U);
    ASSERT_EQ(query.last().changes.size(), 1U);
    EXPECT_EQ(query.last().changes[0].type, DocumentChangeType::modified);
    EXPECT_FALSE(query.last().changes[0].document.metadata.fromCache);

    // Unchanged: only the listener asking for metadata hears the flip back.
    alice.reachability.setUnreachable(true);
    alice.reachability.setUnreachable(false);
    scheduler.runUntilIdle();
    EXPECT_EQ(withMetadata.events.size(), 5U);
    EXPECT_FALSE(withMetadata.last().metadata.fromCache);
    EXPECT_EQ(plain.events.size(), 2U);
}

TEST_F(LocalDocumentDatabaseTest, ListenerStartedOfflineBeginsWithTheCache) {
    serverSet("notes/a", {{"n", 1}});
    serverSet("notes/b", {{"n", 2}});
    await(alice.database.get(kNotes.doc("a")));
    alice.reachability.setUnreachable(true);

    Recorder<CloudDocumentSnapshot> cached(alice.database.snapshots(kNotes.doc("a")));
    Recorder<CloudDocumentSnapshot> uncached(alice.database.snapshots(kNotes.doc("b")));
    Recorder<CloudQuerySnapshot> query(alice.database.querySnapshots(CloudQuery::collection(kNotes)));
    scheduler.runUntilIdle();
    ASSERT_EQ(cached.events.size(), 1U);
    EXPECT_TRUE(cached.last().exists);
    EXPECT_TRUE(cached.last().metadata.fromCache);
    ASSERT_EQ(uncached.events.size(), 1U);
    EXPECT_FALSE(uncached.last().exists);
    EXPECT_TRUE(uncached.last().metadata.fromCache);
    ASSERT_EQ(query.events.size(), 1U);
    EXPECT_EQ(query.last().size(), 1U);
    EXPECT_TRUE(query.last().metadata.fromCache);

    alice.reachability.setUnreachable(false);
    scheduler.runUntilIdle();
    EXPECT_EQ(cached.events.size(), 1U) << "same document, metadata changes not asked for";
    ASSERT_EQ(uncached.events.size(), 2U);
    EXPECT_TRUE(uncached.last().exists);
    EXPECT_FALSE(uncached.last().metadata.fromCache);
    ASSERT_EQ(query.events.size(), 2U);
    EXPECT_EQ(query.last().size(), 2U);
    ASSERT_EQ(query.last().changes.size(), 1U);
    EXPECT_EQ(query.last().changes[0].document.reference.id(), "b");
    EXPECT_EQ(query.last().changes[0].newIndex, 1);
}

TEST_F(LocalDocumentDatabaseTest, CancelledSubscriptionStopsTheListener) {
    Recorder<CloudQuerySnapshot> query(bob.database.querySnapshots(CloudQuery::collection(kNotes)));
    Recorder<CloudDocumentSnapshot> document(bob.database.snapshots(kNote));
    scheduler.runUntilIdle();
    EXPECT_EQ(server.listenerCount(), 2U);

    // Dropped at the next change it would hear...
    query.subscription.cancel();
    await(alice.database.set(kNote, {}));
    EXPECT_EQ(query.events.size(), 1U);
    EXPECT_EQ(document.events.size(), 2U);
    EXPECT_EQ(server.listenerCount(), 1U);

    // ...or at the next poll, and the poll stops with the last listener.
    document.subscription.cancel();
    scheduler.advance(ServerDatabase::kExternalChangePollInterval);
    EXPECT_EQ(server.listenerCount(), 0U);
    EXPECT_EQ(bob.database.listenerCount(), 0U);
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

}  // namespace
}  // namespace quorvel::cloud_local
