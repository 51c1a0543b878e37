#include "features/documents/data/document_repository.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/design_format/design_names.h"
#include "features/documents/data/document_memory_graph_extraction.h"
#include "features/documents/data/document_repository_versions_test_support.h"

namespace quorvel::documents {
namespace {

using repository_testing::RepositoryWorld;
using repository_testing::settle;
using versions_testing::bytesOf;
using versions_testing::VersionsDevice;

class TextReindexTest : public ::testing::Test {
protected:
    TextReindexTest() : alice(world, world.alice) {}

    template <class T>
    T await(Future<T> future) {
        return settle(world.scheduler, future);
    }

    std::string objectPath(const std::string& id) const {
        return "users/" + world.aliceUid + "/documents/" + id + "/document.txt";
    }

    // A flagged record of alice's at `version` whose newest file holds `content` (none: no file).
    void putFlagged(const std::string& id, std::int64_t version, std::optional<std::string> content,
                    std::function<void(cloud::CloudMap&)> change = {}) {
        if (content) {
            (void)await(world.alice.client->storage().putBytes(objectPath(id), bytesOf(*content), {}).result());
        }
        Document document = world.record(id, world.aliceUid);
        document.version = version;
        document.mimeType = "text/plain";
        document.storagePath = objectPath(id);
        document.fileSize = content ? static_cast<std::int64_t>(content->size()) : 10;
        cloud::CloudMap data = document.toFirestore(world.sealer);
        data["textNeedsReindex"] = true;
        if (change) {
            change(data);
        }
        world.putServerRecord("documents/" + id, std::move(data));
    }

    cloud::CloudDocumentSnapshot record(const std::string& id) {
        return await(world.alice.client->database().get(cloud::CollectionReference("documents").doc(id),
                                                        cloud::GetSource::server));
    }

    bool flagged(const std::string& id) { return record(id).field(cloud::FieldPath({"textNeedsReindex"}))->as<bool>(); }

    std::optional<std::string> storedText(const std::string& id) {
        const cloud::CloudValue* value = record(id).field(cloud::FieldPath({"rawText"}));
        if (value == nullptr || value->isNull()) {
            return std::nullopt;
        }
        return world.sealer.open(value->as<std::string>());
    }

    bool reindex(const std::string& id) { return await(alice.repository->reindexSharedEditText(id)); }

    RepositoryWorld world;
    VersionsDevice alice;
};

TEST_F(TextReindexTest, AFlaggedDocumentGetsItsTextBackSealed) {
    putFlagged("d1", 5, "Shared edit text");
    EXPECT_TRUE(reindex("d1"));
    EXPECT_FALSE(flagged("d1"));
    EXPECT_EQ(storedText("d1"), "Shared edit text");
    EXPECT_TRUE(record("d1").field(cloud::FieldPath({"textSealed"}))->as<bool>());
    ASSERT_EQ(alice.searchIndexed.size(), 1u);
    EXPECT_EQ(alice.searchIndexed[0].rawText, "Shared edit text");
    EXPECT_FALSE(reindex("d1")) << "no longer flagged";
}

TEST_F(TextReindexTest, RecordsThatAreNotTheUsersFlaggedLiveOnesAreLeftAlone) {
    putFlagged("trashed", 1, "x", [](cloud::CloudMap& data) { data["isDeleted"] = true; });
    putFlagged("clean", 1, "x", [](cloud::CloudMap& data) { data["textNeedsReindex"] = false; });
    EXPECT_FALSE(reindex("trashed"));
    EXPECT_FALSE(reindex("clean"));
    EXPECT_TRUE(alice.storage.downloads.empty());
}

TEST_F(TextReindexTest, APassRebuildsThreeAndALaterSnapshotTheRest) {
    std::vector<std::string> ids = {"d1", "d2", "d3", "d4", "d5"};
    for (const std::string& id : ids) {
        putFlagged(id, 1, "text of " + id);
    }
    const auto snapshot = [&] {
        std::vector<cloud::CloudDocumentSnapshot> records;
        for (const std::string& id : ids) {
            records.push_back(record(id));
        }
        return records;
    };
    const auto& hooks = alice.repository->textReindexHooks();
    ASSERT_TRUE(hooks.reindexFlagged);
    const auto first = snapshot();
    hooks.reindexFlagged(first, world.aliceUid);
    EXPECT_TRUE(alice.repository->textReindexRunning());
    hooks.reindexFlagged(first, world.aliceUid);  // dropped while the pass runs
    world.scheduler.runUntilIdle();
    EXPECT_FALSE(alice.repository->textReindexRunning());
    EXPECT_EQ(alice.storage.downloads.size(), 3u);
    for (const char* id : {"d1", "d2", "d3"}) {
        EXPECT_FALSE(flagged(id)) << id;
    }
    EXPECT_TRUE(flagged("d4"));
    EXPECT_TRUE(flagged("d5"));

    hooks.reindexFlagged(snapshot(), world.aliceUid);
    world.scheduler.runUntilIdle();
    EXPECT_FALSE(flagged("d4"));
    EXPECT_EQ(storedText("d5"), "text of d5");

    // Another user's records are not the signed-in user's to rebuild.
    putFlagged("d6", 1, "x");
    hooks.reindexFlagged(snapshot(), "someone-else");
    world.scheduler.runUntilIdle();
    EXPECT_TRUE(flagged("d6"));
}

TEST_F(TextReindexTest, AnOversizedFileIsNotTriedAgainForTheSameVersion) {
    putFlagged("big", 5, "small really", [](cloud::CloudMap& data) { data["fileSize"] = std::int64_t{70'000'000}; });
    EXPECT_FALSE(reindex("big"));
    EXPECT_TRUE(alice.storage.downloads.empty());
    putFlagged("big", 5, "small really");
    EXPECT_FALSE(reindex("big")) << "version 5 was already attempted";
    putFlagged("big", 6, "small really");
    EXPECT_TRUE(reindex("big"));
    EXPECT_EQ(alice.storage.downloadCaps.back(), 12 + DocumentRepository::kVersionDownloadSlack);
}

TEST_F(TextReindexTest, ANewerSaveDuringTheRebuildWins) {
    putFlagged("d1", 5, "version five");
    alice.database.beforeTransaction = [this] { putFlagged("d1", 6, "version six"); };
    EXPECT_FALSE(reindex("d1"));
    EXPECT_TRUE(flagged("d1"));
    EXPECT_FALSE(storedText("d1").has_value());
    EXPECT_TRUE(reindex("d1")) << "version 6 has its own attempt";
    EXPECT_EQ(storedText("d1"), "version six");
}

TEST_F(TextReindexTest, FailedDownloadsAndMissingKeysAreRetried) {
    putFlagged("d1", 2, std::nullopt);
    EXPECT_FALSE(reindex("d1"));
    (void)await(world.alice.client->storage().putBytes(objectPath("d1"), bytesOf("arrived"), {}).result());
    world.sealer.setKeyLoaded(false);
    EXPECT_FALSE(reindex("d1"));
    world.sealer.setKeyLoaded(true);
    EXPECT_TRUE(reindex("d1"));
    EXPECT_EQ(storedText("d1"), "arrived");
}

TEST_F(TextReindexTest, AFileWithoutTextClearsTheFlagWithoutASearchUpdate) {
    putFlagged("blank", 1, "   \n  ");
    EXPECT_TRUE(reindex("blank"));
    EXPECT_FALSE(flagged("blank"));
    EXPECT_TRUE(record("blank").field(cloud::FieldPath({"rawText"}))->isNull());
    EXPECT_TRUE(alice.searchIndexed.empty());
}

TEST_F(TextReindexTest, DerivedDataFollowsTheDocumentKindAndTheAiSwitch) {
    const DocumentMemoryGraphExtractionService graphs(world.clock);
    alice.services.memoryGraph = &graphs;
    alice.install();
    const std::string text = "Invoice from Acme GmbH, total EUR 1,250.00, due 2026-03-01.";

    putFlagged("design", 1, text,
               [](cloud::CloudMap& data) { data["mimeType"] = std::string(design_format::kDesignMimeType); });
    EXPECT_TRUE(reindex("design"));
    EXPECT_EQ(alice.searchIndexed.size(), 1u);
    EXPECT_FALSE(record("design").data.contains("memoryGraph"));
    EXPECT_TRUE(alice.embedded.empty());

    alice.aiAllowed = false;
    putFlagged("invoice", 1, text);
    EXPECT_TRUE(reindex("invoice"));
    EXPECT_EQ(alice.searchIndexed.size(), 2u);
    const cloud::CloudValue* graph = record("invoice").field(cloud::FieldPath({"memoryGraph"}));
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(world.sealer.isSealed(graph->as<std::string>()));
    EXPECT_TRUE(alice.embedded.empty());

    alice.aiAllowed = true;
    putFlagged("invoice2", 1, text);
    EXPECT_TRUE(reindex("invoice2"));
    EXPECT_EQ(alice.embedded, std::vector<std::string>{"invoice2"});
}

}  // namespace
}  // namespace quorvel::documents
