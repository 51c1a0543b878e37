#include "features/documents/data/document_repository.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/callable_port.h"
#include "cloud/forwarding_document_database.h"
#include "features/documents/data/repository_test_support.h"
#include "features/documents/data/trash_purge_outcome.h"
#include "features/documents/domain/document_server_state.h"

namespace quorvel::documents {
namespace {

using cloud::CloudMap;
using cloud::CloudValue;
using repository_testing::RepositoryWorld;
using repository_testing::settle;

// Forwards calls to the server, noting the ids of each; a test may fail one call or answer in
// the server's place.
class NotingFunctions final : public cloud::CallablePort {
public:
    NotingFunctions(Scheduler& scheduler, cloud::CallablePort& inner) : scheduler_(scheduler), inner_(inner) {}

    Future<nlohmann::json> call(const std::string& name, const nlohmann::json& data,
                                Scheduler::Duration timeout) override {
        calls.push_back(data.value("documentIds", std::vector<std::string>{}));
        timeouts.push_back(timeout);
        if (failCall && *failCall == calls.size()) {
            return makeFailedFuture<nlohmann::json>(scheduler_, cloud::CallableFailure("internal", "boom"));
        }
        if (answer) {
            return makeReadyFuture(scheduler_, answer(calls.back()));
        }
        return inner_.call(name, data, timeout);
    }

    std::vector<std::vector<std::string>> calls;
    std::vector<Scheduler::Duration> timeouts;
    // 1-based number of the call that fails.
    std::optional<std::size_t> failCall;
    std::function<nlohmann::json(const std::vector<std::string>& ids)> answer;

private:
    Scheduler& scheduler_;
    cloud::CallablePort& inner_;
};

class CountingDatabase final : public cloud::ForwardingDocumentDatabase {
public:
    using ForwardingDocumentDatabase::ForwardingDocumentDatabase;
    Future<void> commit(cloud::WriteBatch batch) override {
        batchSizes.push_back(batch.size());
        return inner().commit(std::move(batch));
    }
    std::vector<std::size_t> batchSizes;
};

// Answers every id with `status` (and `reason`).
std::function<nlohmann::json(const std::vector<std::string>&)> answerAll(std::string status,
                                                                          std::optional<std::string> reason = {}) {
    return [status, reason](const std::vector<std::string>& ids) {
        nlohmann::json results = nlohmann::json::array();
        for (const std::string& id : ids) {
            nlohmann::json entry{{"documentId", id}, {"status", status}};
            if (reason) {
                entry["reason"] = *reason;
            }
            results.push_back(entry);
        }
        return nlohmann::json{{"results", results}};
    };
}

class TrashTest : public ::testing::Test {
protected:
    TrashTest()
        : database(world.alice.database),
          functions(world.scheduler, world.alice.client->functions()),
          removed(world.scheduler) {
        repository = std::make_unique<DocumentRepository>(DocumentRepositoryServices{
            world.scheduler, world.clock, database, world.alice.client->auth(), world.sealer, *world.alice.cache,
            world.alice.connectivity, world.alice.audit, world.alice.collaborators, world.alice.log.logger,
            &world.alice.client->storage(), &functions});
        DocumentRepository::CreationServices creation;
        creation.localCopiesRemoved = &removed;
        repository->setCreationServices(std::move(creation));
        DocumentRepository::TrashServices trash;
        trash.removeSearchEntry = [this](std::string id) {
            searchRemoved.push_back(id);
            return makeReadyFuture(world.scheduler);
        };
        trash.removeEmbeddings = [this](std::string id) {
            embeddingsRemoved.push_back(id);
            if (failEmbeddingRemoval) {
                return makeFailedFuture<void>(world.scheduler, std::runtime_error("vector store down"));
            }
            return makeReadyFuture(world.scheduler);
        };
        trash.canDeleteDocument = [this](const Document&, const DocumentServerState&) {
            return makeReadyFuture(world.scheduler, policy);
        };
        trash.timeZone = &zone;
        repository->setTrashServices(std::move(trash));
        subscription = removed.stream().listen([this](const std::string& id) { announced.push_back(id); });
    }

    // One of alice's records as the server holds it: in the trash since `deletedAgo` unless none.
    void putRecord(const std::string& id, CloudMap extra = {},
                   std::optional<std::chrono::seconds> deletedAgo = std::chrono::hours(1)) {
        CloudMap record{{"userId", world.aliceUid}, {"title", "Doc " + id}, {"type", "other"},
                        {"createdAt", cloud::CloudTimestamp::fromTimePoint(repository_testing::kTestNow)}};
        if (deletedAgo) {
            record["isDeleted"] = true;
            record["deletedAt"] = cloud::CloudTimestamp::fromTimePoint(repository_testing::kTestNow - *deletedAgo);
        }
        for (auto& [key, value] : extra) {
            record[key] = value;
        }
        world.putServerRecord("documents/" + id, std::move(record));
    }
    // Many trashed records, in commits the server takes.
    void putTrashed(int count) {
        std::vector<cloud::WriteOperation> writes;
        for (int i = 0; i < count; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "t%03d", i);
            writes.push_back(cloud::WriteOperation{
                cloud::WriteKind::set, cloud::DocumentReference(std::string("documents/") + id),
                CloudMap{{"userId", world.aliceUid},
                         {"title", std::string(id)},
                         {"isDeleted", true},
                         {"deletedAt", cloud::CloudTimestamp::fromTimePoint(repository_testing::kTestNow -
                                                                            std::chrono::seconds(i))}},
                {},
                {}});
            if (writes.size() == 400) {
                world.server.documents().commit(cloud_local::Caller::server(), writes);
                writes.clear();
            }
        }
        if (!writes.empty()) {
            world.server.documents().commit(cloud_local::Caller::server(), writes);
        }
        world.scheduler.runUntilIdle();
    }
    std::optional<CloudMap> serverRecord(const std::string& path) {
        const auto stored = world.server.documents().get(cloud_local::Caller::server(), path);
        return stored ? std::optional<CloudMap>(stored->data.get()) : std::nullopt;
    }
    bool inTrash(const std::string& id) {
        const auto record = serverRecord("documents/" + id);
        return record && record->contains("isDeleted") && record->at("isDeleted") == CloudValue(true);
    }
    bool logged(const std::string& text) const {
        return world.alice.log.everything().find(text) != std::string::npos;
    }

    RepositoryWorld world;
    CountingDatabase database;
    NotingFunctions functions;
    StreamController<std::string> removed;
    FixedOffsetTimeZone zone{std::chrono::hours(1)};
    DocumentRepository::DeletionPolicyDecision policy{};
    bool failEmbeddingRemoval = false;
    std::unique_ptr<DocumentRepository> repository;
    std::vector<std::string> searchRemoved;
    std::vector<std::string> embeddingsRemoved;
    std::vector<std::string> announced;
    Subscription subscription;
};

// ---- Into the trash -----------------------------------------------------------------------------

TEST_F(TrashTest, DeleteDocumentFlagsTheRecordAndDropsSearchData) {
    putRecord("d1", {}, std::nullopt);

    const auto result = settle(world.scheduler, repository->deleteDocument("d1"));

    ASSERT_TRUE(result.ok()) << result.failure();
    const auto record = serverRecord("documents/d1");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->at("isDeleted"), CloudValue(true));
    EXPECT_EQ(record->at("deletedAt"), CloudValue(cloud::CloudTimestamp::fromTimePoint(world.clock.now())));
    EXPECT_EQ(searchRemoved, std::vector<std::string>{"d1"});
    EXPECT_EQ(embeddingsRemoved, std::vector<std::string>{"d1"});
    EXPECT_TRUE(functions.calls.empty());
}

TEST_F(TrashTest, DeleteDocumentRefusesHeldDocumentsAndPolicyWithoutWriting) {
    struct Row {
        const char* name;
        CloudMap extra;
        DocumentRepository::DeletionPolicyDecision policy;
        std::string message;
    };
    const auto end = repository_testing::kTestNow + std::chrono::hours(48) + std::chrono::microseconds(123'456);
    // The end of retention in the test's zone (one hour east), a blank in place of the "T".
    std::string localEnd = formatDocumentDateTime(end + std::chrono::hours(1));
    localEnd.pop_back();
    localEnd[10] = ' ';
    const std::vector<Row> rows = {
        {"organisation hold", {{"title", "Lease"}, {"hold", CloudMap{{"active", true}}}}, {},
         "Cannot delete \"Lease\" while your organization's legal hold is active"},
        {"retention without a title",
         {{"title", CloudValue()}, {"retention", CloudMap{{"retainUntil", cloud::CloudTimestamp::fromTimePoint(end)}}}},
         {},
         "Cannot delete \"This document\" before its retention period ends (" + localEnd + ")"},
        {"personal hold", {{"title", "Lease"}, {"metadata", CloudMap{{"legalHold", true}}}}, {},
         "Cannot delete \"Lease\" while legal hold is active"},
        {"immutable archive", {{"title", "Lease"}, {"metadata", CloudMap{{"immutableArchive", true}}}}, {},
         "Cannot delete \"Lease\" while immutable archive is active"},
        {"policy with a message", {}, {false, "Kept by the records policy."}, "Kept by the records policy."},
        {"policy without a message", {}, {false, std::nullopt}, "Document deletion blocked by organization policy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        putRecord("d1", row.extra, std::nullopt);
        policy = row.policy;

        const auto result = settle(world.scheduler, repository->deleteDocument("d1"));

        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.failure(), row.message);
        EXPECT_FALSE(inTrash("d1"));
    }
    EXPECT_TRUE(searchRemoved.empty());
}

TEST_F(TrashTest, BulkDeleteWritesNothingWhenOneIsHeld) {
    std::vector<std::string> ids;
    for (int i = 0; i < 10; ++i) {
        const std::string id = "b" + std::to_string(i);
        putRecord(id, i == 4 ? CloudMap{{"metadata", CloudMap{{"legalHold", true}}}} : CloudMap{}, std::nullopt);
        ids.push_back(id);
    }

    const auto result = settle(world.scheduler, repository->bulkDeleteDocuments(ids));

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), "Cannot delete 1 document(s) because legal hold is active");
    EXPECT_TRUE(database.batchSizes.empty());
    for (const std::string& id : ids) {
        EXPECT_FALSE(inTrash(id)) << id;
    }
}

TEST_F(TrashTest, BulkDeleteSplitsLargeSelectionsIntoBatchesTheBackendTakes) {
    std::vector<std::string> ids;
    std::vector<cloud::WriteOperation> writes;
    for (int i = 0; i < 620; ++i) {
        ids.push_back("m" + std::to_string(i));
        writes.push_back(cloud::WriteOperation{cloud::WriteKind::set,
                                               cloud::DocumentReference("documents/" + ids.back()),
                                               CloudMap{{"userId", world.aliceUid}}, {}, {}});
        if (writes.size() == 400 || i == 619) {
            world.server.documents().commit(cloud_local::Caller::server(), writes);
            writes.clear();
        }
    }

    const auto result = settle(world.scheduler, repository->bulkDeleteDocuments(ids));

    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(result.value(), 620);
    EXPECT_EQ(database.batchSizes, (std::vector<std::size_t>{500, 120}));
    EXPECT_TRUE(inTrash("m0"));
    EXPECT_TRUE(inTrash("m619"));
    EXPECT_TRUE(serverRecord("documents/m619")->contains("deletedAt"));
}

// ---- One document for good ----------------------------------------------------------------------

TEST_F(TrashTest, PermanentDeleteGoesThroughTheServerAndClearsTheDevice) {
    putRecord("d1");
    const std::string file = "users/" + world.aliceUid + "/documents/d1/document.pdf";
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    world.server.blobs().put(file, world.server.bucket(), bytes, cloud::SettableMetadata{}, world.clock.now());
    settle(world.scheduler, world.alice.cache->cacheDocument(world.record("d1", world.aliceUid)));

    const auto result = settle(world.scheduler, repository->permanentlyDeleteDocument("d1"));

    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(functions.calls, (std::vector<std::vector<std::string>>{{"d1"}}));
    EXPECT_EQ(functions.timeouts.front(), std::chrono::seconds(330));
    EXPECT_FALSE(serverRecord("documents/d1"));
    EXPECT_TRUE(serverRecord("deleted_documents/d1"));
    EXPECT_FALSE(world.server.blobs().find(file));
    EXPECT_FALSE(settle(world.scheduler, world.alice.cache->getCachedDocument("d1")));
    EXPECT_EQ(searchRemoved, std::vector<std::string>{"d1"});
    EXPECT_EQ(embeddingsRemoved, std::vector<std::string>{"d1"});
    EXPECT_EQ(announced, std::vector<std::string>{"d1"});
}

TEST_F(TrashTest, PermanentDeleteTurnsRefusalsIntoSentences) {
    struct Row {
        const char* name;
        CloudMap extra;
        bool trashed;
        std::string message;
        bool called;
    };
    const std::vector<Row> rows = {
        {"organisation hold, caught here", {{"title", "Lease"}, {"hold", CloudMap{{"active", true}}}}, true,
         "Cannot delete \"Lease\" while your organization's legal hold is active", false},
        {"not in the trash, refused by the server", {{"title", "Lease"}}, false,
         "Move \"Lease\" to the Trash before deleting it forever", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        functions.calls.clear();
        putRecord("d1", row.extra,
                  row.trashed ? std::optional<std::chrono::seconds>(std::chrono::hours(1)) : std::nullopt);

        const auto result = settle(world.scheduler, repository->permanentlyDeleteDocument("d1"));

        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.failure(), row.message);
        EXPECT_EQ(!functions.calls.empty(), row.called);
        EXPECT_TRUE(serverRecord("documents/d1"));
    }
    EXPECT_TRUE(announced.empty());
}

TEST_F(TrashTest, PermanentDeleteOfALocalOnlyDocumentOnlyClearsTheDevice) {
    Document local = world.record("l1", world.aliceUid);
    local.status = DocumentStatus::localOnly;
    settle(world.scheduler, world.alice.cache->cacheDocument(local));

    // The record was never written, so the server refuses the read.
    const auto result = settle(world.scheduler, repository->permanentlyDeleteDocument("l1"));

    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_TRUE(functions.calls.empty());
    EXPECT_FALSE(settle(world.scheduler, world.alice.cache->getCachedDocument("l1")));
    EXPECT_EQ(announced, std::vector<std::string>{"l1"});
}

TEST_F(TrashTest, PermanentDeleteWithoutAnAnswerForTheIdAsksToTryAgain) {
    putRecord("d1");
    functions.answer = [](const std::vector<std::string>&) {
        return nlohmann::json{{"results", nlohmann::json::array()}};
    };

    const auto result = settle(world.scheduler, repository->permanentlyDeleteDocument("d1"));

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), "Could not confirm the document was deleted. Try again.");
    EXPECT_TRUE(announced.empty());
}

// ---- Emptying the trash ---------------------------------------------------------------------------

TEST_F(TrashTest, EmptyTrashSendsSlicesOfAHundredAndLeavesHeldDocuments) {
    putTrashed(247);
    putRecord("h1", {{"hold", CloudMap{{"active", true}}}});
    putRecord("h2", {{"metadata", CloudMap{{"immutableArchive", true}}}});
    putRecord("h3", {{"retention", CloudMap{{"retainUntil", "2999-01-01"}}}});

    const TrashPurgeOutcome outcome = settle(world.scheduler, repository->emptyTrashWithOutcome());

    EXPECT_EQ(outcome, (TrashPurgeOutcome{247, 3, 0, TrashNotDeletedReason::legalHold, std::nullopt}));
    ASSERT_EQ(functions.calls.size(), 3u);
    EXPECT_EQ(functions.calls[0].size(), 100u);
    EXPECT_EQ(functions.calls[1].size(), 100u);
    EXPECT_EQ(functions.calls[2].size(), 47u);
    EXPECT_FALSE(serverRecord("documents/t000"));
    EXPECT_TRUE(serverRecord("documents/h1"));
    EXPECT_EQ(announced.size(), 247u);
}

TEST_F(TrashTest, EmptyTrashStopsAtAFailingSliceAndKeepsWhatWasDeleted) {
    putTrashed(250);
    functions.failCall = 2;

    const TrashPurgeOutcome outcome = settle(world.scheduler, repository->emptyTrashWithOutcome());

    EXPECT_EQ(outcome.deletedCount, 100);
    EXPECT_EQ(outcome.notDeletedCount, 150);
    EXPECT_EQ(outcome.failedCount, 0);
    EXPECT_FALSE(outcome.reason);
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.error->empty());
    EXPECT_EQ(functions.calls.size(), 2u);
    EXPECT_TRUE(logged("Could not empty trash past 100 document(s)"));
}

TEST_F(TrashTest, EmptyTrashCountsServerAnswersByKind) {
    putTrashed(4);
    functions.answer = [](const std::vector<std::string>& ids) {
        return nlohmann::json{{"results",
                               {{{"documentId", ids[0]}, {"status", "deleted"}},
                                {{"documentId", ids[1]}, {"status", "not_found"}},
                                {{"documentId", ids[2]}, {"status", "refused"}, {"reason", "retention"}},
                                {{"documentId", ids[3]}, {"status", "failed"}}}}};
    };
    failEmbeddingRemoval = true;

    const TrashPurgeOutcome outcome = settle(world.scheduler, repository->emptyTrashWithOutcome());

    // Not found counts as handled but not as deleted; the first reason met stays.
    EXPECT_EQ(outcome, (TrashPurgeOutcome{1, 2, 1, TrashNotDeletedReason::retention, std::nullopt}));
    ASSERT_EQ(functions.calls.size(), 1u);
    EXPECT_EQ(announced, (std::vector<std::string>{functions.calls[0][0], functions.calls[0][1]}));
    EXPECT_TRUE(logged("Not deleted forever: " + functions.calls[0][2] + " (refused, retention)"));
    EXPECT_TRUE(logged("Not deleted forever: " + functions.calls[0][3] + " (failed)"));
    EXPECT_TRUE(logged("Embedding of " + functions.calls[0][0] + " not removed after delete"));
}

TEST_F(TrashTest, SignedOutTrashOperationsSayWhy) {
    settle(world.scheduler, world.alice.client->auth().signOut());

    EXPECT_EQ(settle(world.scheduler, repository->emptyTrashWithOutcome()),
              (TrashPurgeOutcome{0, 0, 0, std::nullopt, std::string("User not authenticated")}));
    EXPECT_EQ(settle(world.scheduler, repository->cleanupExpiredTrash()).failure(), "User not authenticated");
    EXPECT_EQ(settle(world.scheduler, repository->permanentlyDeleteDocument("d1")).failure(),
              "User not authenticated");
}

// ---- Expired entries ------------------------------------------------------------------------------

TEST_F(TrashTest, CleanupDeletesOnlyEntriesOfThirtyDaysOrMore) {
    const std::chrono::seconds day = std::chrono::hours(24);
    putRecord("old", {}, 31 * day);
    putRecord("exact", {}, 30 * day);
    putRecord("recent", {}, 30 * day - std::chrono::seconds(1));

    const auto result = settle(world.scheduler, repository->cleanupExpiredTrash());

    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(result.value(), 2);
    EXPECT_FALSE(serverRecord("documents/old"));
    EXPECT_FALSE(serverRecord("documents/exact"));
    EXPECT_TRUE(serverRecord("documents/recent"));
}

TEST_F(TrashTest, CleanupSucceedsWithNothingWhenRefusedAndFailsWhenEverythingFailed) {
    const std::chrono::seconds old = std::chrono::hours(24 * 40);
    putRecord("a", {}, old);
    putRecord("b", {}, old);

    functions.answer = answerAll("refused", "not_in_trash");
    const auto refused = settle(world.scheduler, repository->cleanupExpiredTrash());
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused.value(), 0);

    functions.answer = answerAll("failed");
    const auto failed = settle(world.scheduler, repository->cleanupExpiredTrash());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.failure(), "The documents could not be deleted just now. Try again.");
}

// ---- The trash list -------------------------------------------------------------------------------

TEST_F(TrashTest, WatchTrashListsTrashedDocumentsNewestFirst) {
    putRecord("older", {}, std::chrono::hours(5));
    putRecord("newer", {}, std::chrono::hours(1));
    putRecord("kept", {}, std::nullopt);
    std::vector<std::vector<std::string>> lists;
    Subscription listening = repository->watchTrash().listen([&](const std::vector<Document>& documents) {
        std::vector<std::string> ids;
        for (const Document& document : documents) {
            ids.push_back(document.id);
        }
        lists.push_back(ids);
    });
    world.scheduler.runUntilIdle();

    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back(), (std::vector<std::string>{"newer", "older"}));

    ASSERT_TRUE(settle(world.scheduler, repository->deleteDocument("kept")).ok());
    world.scheduler.runUntilIdle();
    EXPECT_EQ(lists.back(), (std::vector<std::string>{"kept", "newer", "older"}));
}

TEST_F(TrashTest, WatchTrashGivesAnEmptyListWhenTheQueryFails) {
    putRecord("d1");
    world.alice.database.failLiveQueries = true;
    std::vector<std::size_t> sizes;
    bool done = false;
    Subscription listening = repository->watchTrash().listen(
        [&](const std::vector<Document>& documents) { sizes.push_back(documents.size()); }, {}, [&] { done = true; });
    world.scheduler.runUntilIdle();

    EXPECT_EQ(sizes, std::vector<std::size_t>{0});
    EXPECT_TRUE(done);
    EXPECT_TRUE(logged("watchTrash error (likely offline): "));
}

}  // namespace
}  // namespace quorvel::documents
