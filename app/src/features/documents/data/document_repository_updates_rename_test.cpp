#include "features/documents/data/document_repository.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/documents/data/document_repository_updates_test_support.h"
#include "features/documents/domain/document_rename_failure.h"

namespace quorvel::documents {
namespace {

using repository_testing::kTestNow;
using updates_testing::UpdatesTest;
using Kind = DocumentRenameFailureKind;

class RenameTest : public UpdatesTest {
protected:
    DocumentRepository::RenameResult rename(const std::string& id, const std::string& title) {
        return await(alice.repository->renameDocument(id, title));
    }
    static std::string kindOf(const DocumentRepository::RenameResult& result) {
        return result.ok() ? "ok: " + result.value() : result.failure().toString();
    }
};

TEST_F(RenameTest, TitlesAreCleanedWithTheFileExtension) {
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;  // empty: the failure below
        Kind failure = Kind::failed;
    };
    const std::vector<Case> cases = {
        {"same extension in capitals", "Offer.PDF", "Offer"},
        {"another extension stays", "Offer.docx", "Offer.docx"},
        {"blanks and control characters", " \t Offer\x01 2024 ", "Offer 2024"},
        {"120 characters", std::string(120, 'x'), std::string(120, 'x')},
        {"121 characters", std::string(121, 'x'), "", Kind::tooLong},
        {"only control characters and blanks", "\x01\x02  \t", "", Kind::empty},
        {"a slash", "a/b", "", Kind::invalidCharacters},
        {"a backslash", "a\\b", "", Kind::invalidCharacters},
    };
    putDocument("d1", [&](Document& d) {
        d.storagePath = "users/" + world.aliceUid + "/documents/d1/document.pdf";
    });
    for (const Case& c : cases) {
        const auto result = rename("d1", c.typed);
        if (c.stored.empty()) {
            ASSERT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.failure().kind, c.failure) << c.name;
        } else {
            ASSERT_TRUE(result.ok()) << c.name << ": " << kindOf(result);
            EXPECT_EQ(result.value(), c.stored) << c.name;
            EXPECT_EQ(serverRecord("d1").at("title"), cloud::CloudValue(c.stored)) << c.name;
        }
    }
}

TEST_F(RenameTest, ATooLongTitleFailsBeforeAnyRead) {
    // No record exists: a read would give another answer.
    EXPECT_EQ(kindOf(rename("missing", std::string(121, 'x'))), "DocumentRenameFailure(tooLong)");
}

TEST_F(RenameTest, ARenameWritesTitleAndTimeTheCachedCopyAndOneEvent) {
    putDocument("d1", [](Document& d) { d.metadata = DocumentMap{{"orgId", "org-2"}}; });
    cacheOnAlice("d1");
    world.clock.set(kTestNow + std::chrono::minutes(3));

    ASSERT_EQ(kindOf(rename("d1", "Contract")), "ok: Contract");
    const auto record = serverRecord("d1");
    EXPECT_EQ(record.at("updatedAt"),
              cloud::CloudValue(cloud::CloudTimestamp::fromTimePoint(kTestNow + std::chrono::minutes(3))));
    const auto cached = await(world.alice.cache->getCachedDocument("d1"));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->title, "Contract");
    auto events = eventsFor("d1");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("details"), cloud::CloudValue(cloud::CloudMap{{"field", "title"}}));
    EXPECT_EQ(events[0].at("orgId"), cloud::CloudValue("org-2"));

    // The same title again: no write, no event.
    const int writes = alice.database.updates;
    ASSERT_EQ(kindOf(rename("d1", " Contract ")), "ok: Contract");
    EXPECT_EQ(alice.database.updates, writes);
    EXPECT_EQ(eventsFor("d1").size(), 1u);
}

TEST_F(RenameTest, TheDocumentsStateDecides) {
    putDocument("trashed", [](Document& d) { d.isDeleted = true; });
    putDocument("archived", [](Document& d) { d.metadata = DocumentMap{{"immutableArchive", true}}; });
    putDocument("held", [](Document& d) { d.metadata = DocumentMap{{"legalHold", true}}; });
    putDocument("bobs", {}, world.bobUid);
    shareWithAlice("bobs", "editor");
    struct Case {
        const char* id;
        const char* outcome;
    };
    for (const Case& c : {Case{"trashed", "DocumentRenameFailure(inTrash)"},
                          Case{"archived", "DocumentRenameFailure(archived)"}, Case{"held", "ok: New"},
                          Case{"bobs", "DocumentRenameFailure(notOwner)"}}) {
        EXPECT_EQ(kindOf(rename(c.id, "New")), c.outcome) << c.id;
    }
}

TEST_F(RenameTest, SignedOutOfflineAndRefusedWrites) {
    putDocument("d1");
    world.alice.connectivity.answerChecksWith({});
    EXPECT_EQ(kindOf(rename("d1", "New")), "DocumentRenameFailure(offline)");
    world.alice.connectivity.answerChecksWith({ConnectionKind::wifi});

    alice.database.failUpdates = true;
    const auto failed = rename("d1", "New");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.failure().kind, Kind::failed);
    EXPECT_TRUE(failed.failure().message.has_value());
    EXPECT_TRUE(logged("Could not rename document"));

    await(world.alice.client->auth().signOut());
    EXPECT_EQ(kindOf(rename("d1", "New")), "DocumentRenameFailure(notSignedIn)");
}

// ---- Moves -----------------------------------------------------------------------------------------

TEST_F(UpdatesTest, AMoveCommitsSlicesOfFourHundredOneAfterTheOther) {
    std::vector<std::string> ids;
    for (int index = 0; index < 900; ++index) {
        ids.push_back("m" + std::to_string(index));
    }
    for (std::size_t start = 0; start < ids.size(); start += 300) {
        std::vector<Document> records;
        for (std::size_t index = start; index < start + 300; ++index) {
            records.push_back(world.record(ids[index], world.aliceUid));
        }
        world.putRecords(records);
    }

    const auto moved = await(alice.repository->bulkMoveToFolder(ids, std::string("f1")));
    ASSERT_TRUE(moved.ok()) << moved.failure();
    EXPECT_EQ(moved.value(), 900u);
    EXPECT_EQ(alice.database.batchSizes, (std::vector<std::size_t>{400, 400, 100}));
    EXPECT_EQ(serverRecord("m0").at("folderId"), cloud::CloudValue("f1"));
    EXPECT_EQ(serverRecord("m899").at("folderId"), cloud::CloudValue("f1"));
}

TEST_F(UpdatesTest, ALocalOnlyDocumentMovesOnTheDeviceAndIsStillAudited) {
    putDocument("cloud1", [](Document& d) { d.folderId = "old"; });
    Document local = world.record("local1", world.aliceUid);
    local.status = DocumentStatus::localOnly;
    local.folderId = "old";
    local.pdfPath = world.alice.localFile("local1.pdf");
    ASSERT_TRUE(await(world.alice.cache->cacheDocument(local)));

    const auto moved = await(alice.repository->bulkMoveToFolder({"local1", "cloud1"}, std::nullopt));
    ASSERT_TRUE(moved.ok()) << moved.failure();
    EXPECT_EQ(moved.value(), 2u);
    EXPECT_EQ(alice.database.batchSizes, std::vector<std::size_t>{1});
    EXPECT_EQ(serverRecord("cloud1").at("folderId"), cloud::CloudValue(nullptr));
    EXPECT_TRUE(serverRecord("local1").empty());
    const auto cached = await(world.alice.cache->getCachedDocument("local1"));
    ASSERT_TRUE(cached.has_value());
    EXPECT_FALSE(cached->folderId.has_value());
    for (const std::string id : {"local1", "cloud1"}) {
        const auto events = eventsFor(id);
        ASSERT_EQ(events.size(), 1u) << id;
        EXPECT_EQ(events[0].at("action"), cloud::CloudValue("move")) << id;
        EXPECT_EQ(events[0].at("details"), cloud::CloudValue(cloud::CloudMap{{"folderId", nullptr}, {"bulk", true}}))
            << id;
    }
}

}  // namespace
}  // namespace quorvel::documents
