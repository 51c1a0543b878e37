#include "features/documents/data/document_repository.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cloud/backend_failure.h"
#include "cloud/forwarding_document_database.h"
#include "features/documents/data/document_repository_updates_test_support.h"
#include "features/documents/domain/document_rename_failure.h"

namespace quorvel::documents {
namespace {

using repository_testing::kTestNow;
using updates_testing::UpdatesTest;
using Access = DocumentRepository::DocumentEditAccess;

// ---- Restore and vault return ------------------------------------------------------------------

TEST_F(UpdatesTest, RestoreHonoursTheThirtyDayWindow) {
    struct Case {
        const char* name;
        std::optional<std::chrono::minutes> deletedAgo;
        bool restored;
    };
    const std::vector<Case> cases = {
        {"29 days 23 hours", std::chrono::hours(29 * 24 + 23), true},
        {"exactly 30 days", std::chrono::hours(30 * 24), false},
        {"no deletion time", std::nullopt, true},
    };
    for (const Case& c : cases) {
        const std::string id = std::string("r") + std::to_string(&c - cases.data());
        putDocument(id, [&](Document& d) {
            d.isDeleted = true;
            if (c.deletedAgo) {
                d.deletedAt = kTestNow - *c.deletedAgo;
            }
            d.metadata = DocumentMap{{"orgId", "org-1"}};
        });
        const auto result = await(alice.repository->restoreDocument(id));
        const auto record = serverRecord(id);
        if (c.restored) {
            ASSERT_TRUE(result.ok()) << c.name << ": " << result.failure();
            EXPECT_EQ(record.at("isDeleted"), cloud::CloudValue(false)) << c.name;
            EXPECT_FALSE(record.contains("deletedAt")) << c.name;
            const auto events = eventsFor(id);
            ASSERT_EQ(events.size(), 1u) << c.name;
            EXPECT_EQ(events[0].at("action"), cloud::CloudValue("restore")) << c.name;
            EXPECT_EQ(events[0].at("orgId"), cloud::CloudValue("org-1")) << c.name;
        } else {
            ASSERT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.failure(), DocumentRepository::kRecoveryWindowPassed) << c.name;
            EXPECT_EQ(record.at("isDeleted"), cloud::CloudValue(true)) << c.name;
        }
    }
}

TEST_F(UpdatesTest, ReturnFromVaultBringsBackOnlyARecoverableLibraryCopy) {
    putDocument("mine", [](Document& d) { d.isInVault = true; });
    putDocument("recent", [](Document& d) {
        d.isInVault = true;
        d.isDeleted = true;
        d.deletedAt = kTestNow - std::chrono::hours(3 * 24);
    });
    putDocument("old", [](Document& d) {
        d.isInVault = true;
        d.isDeleted = true;
        d.deletedAt = kTestNow - std::chrono::hours(40 * 24);
    });
    putDocument("bobs", [](Document& d) { d.isInVault = true; }, world.bobUid);
    shareWithAlice("bobs", "viewer");

    const auto mine = await(alice.repository->returnFromVault("mine"));
    ASSERT_TRUE(mine.ok()) << mine.failure();
    EXPECT_TRUE(mine.value());
    EXPECT_EQ(serverRecord("mine").at("isInVault"), cloud::CloudValue(false));

    const auto recent = await(alice.repository->returnFromVault("recent"));
    ASSERT_TRUE(recent.ok()) << recent.failure();
    EXPECT_TRUE(recent.value());
    const auto recentRecord = serverRecord("recent");
    EXPECT_EQ(recentRecord.at("isInVault"), cloud::CloudValue(false));
    EXPECT_EQ(recentRecord.at("isDeleted"), cloud::CloudValue(false));
    EXPECT_EQ(recentRecord.at("deletedAt"), cloud::CloudValue(nullptr));

    const int writesBefore = alice.database.updates;
    const auto old = await(alice.repository->returnFromVault("old"));
    ASSERT_TRUE(old.ok()) << old.failure();
    EXPECT_FALSE(old.value());
    EXPECT_EQ(serverRecord("old").at("isInVault"), cloud::CloudValue(true));

    const auto bobs = await(alice.repository->returnFromVault("bobs"));
    ASSERT_TRUE(bobs.ok()) << bobs.failure();
    EXPECT_FALSE(bobs.value());
    EXPECT_EQ(alice.database.updates, writesBefore) << "nothing is written for either";
}

TEST_F(UpdatesTest, ReturnFromVaultThatOnlyReachesTheDeviceCacheCannotTell) {
    alice.database.cacheAnswersMissing = true;
    world.alice.client->reachability().setUnreachable(true);
    const auto result = await(alice.repository->returnFromVault("gone"));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), DocumentRepository::kLibraryUnreachable);
}

// ---- Favourite, tags, workspaces, edit access ------------------------------------------------

TEST_F(UpdatesTest, FavoriteAndTagsWriteTheirFieldAndTheirEvent) {
    putDocument("d1", [](Document& d) { d.tags = {"a", "b"}; });
    ASSERT_TRUE(await(alice.repository->toggleFavorite("d1", true)).ok());
    ASSERT_TRUE(await(alice.repository->updateTags("d1", {})).ok());

    const auto record = serverRecord("d1");
    EXPECT_EQ(record.at("isFavorite"), cloud::CloudValue(true));
    EXPECT_EQ(record.at("tags"), cloud::CloudValue(cloud::CloudArray{}));
    const auto events = eventsFor("d1");
    ASSERT_EQ(events.size(), 2u);
    const auto favorite = std::find_if(events.begin(), events.end(), [](const cloud::CloudMap& e) {
        return e.at("action") == cloud::CloudValue("favorite");
    });
    ASSERT_NE(favorite, events.end());
    EXPECT_EQ(favorite->at("details"), cloud::CloudValue(cloud::CloudMap{{"isFavorite", true}}));
    const auto edit = std::find_if(events.begin(), events.end(), [](const cloud::CloudMap& e) {
        return e.at("action") == cloud::CloudValue("edit");
    });
    ASSERT_NE(edit, events.end());
    EXPECT_EQ(edit->at("details"), cloud::CloudValue(cloud::CloudMap{{"field", "tags"}, {"tagCount", 0}}));
}

TEST_F(UpdatesTest, AWriteThatFailsGivesTheFriendlyMessage) {
    alice.database.failUpdates = true;
    const auto result = await(alice.repository->toggleFavorite("d1", true));
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(logged("Could not update favorite"));
}

TEST_F(UpdatesTest, WorkspaceFilingWritesOnlyAChange) {
    putDocument("d1");
    putDocument("bobs", {}, world.bobUid);
    shareWithAlice("bobs", "editor");

    ASSERT_TRUE(await(alice.repository->setWorkspaceFiling("d1", true, "w1")).ok());
    EXPECT_EQ(serverRecord("d1").at("workspaceIds"), cloud::CloudValue(cloud::CloudArray{"w1"}));
    const int writes = alice.database.updates;
    ASSERT_TRUE(await(alice.repository->setWorkspaceFiling("d1", true, "w1")).ok());
    EXPECT_EQ(alice.database.updates, writes) << "already filed";
    ASSERT_TRUE(await(alice.repository->setWorkspaceFiling("d1", false, "w1")).ok());
    EXPECT_EQ(serverRecord("d1").at("workspaceIds"), cloud::CloudValue(cloud::CloudArray{}));

    const auto notOwner = await(alice.repository->setWorkspaceFiling("bobs", true, "w1"));
    ASSERT_FALSE(notOwner.ok());
    EXPECT_EQ(notOwner.failure(), DocumentRepository::kOnlyOwnerFiles);
}

TEST_F(UpdatesTest, EditAccessFollowsOwnershipAndTheCollaboratorRole) {
    putDocument("mine");
    putDocument("viewed", {}, world.bobUid);
    putDocument("edited", {}, world.bobUid);
    shareWithAlice("viewed", "viewer");
    shareWithAlice("edited", "editor");
    struct Case {
        const char* id;
        Access access;
    };
    for (const Case& c : {Case{"mine", Access::owner}, Case{"viewed", Access::collaboratorViewer},
                          Case{"edited", Access::collaboratorEditor}}) {
        const auto result = await(alice.repository->editAccessFor(c.id));
        ASSERT_TRUE(result.ok()) << c.id << ": " << result.failure();
        EXPECT_EQ(result.value(), c.access) << c.id;
    }
}

// ---- Whole-document edits -------------------------------------------------------------------

TEST_F(UpdatesTest, AnOnlineEditWritesTheGivenDocumentAsItIs) {
    putDocument("d1", [](Document& d) { d.version = 5; });
    cacheOnAlice("d1");
    Document edited = world.record("d1", world.aliceUid);
    edited.version = 2;
    edited.title = "Edited";
    edited.rawText = "new text";
    edited.pdfPath = "https://example.com/other.pdf";
    edited.type = DocumentType::invoice;
    world.clock.set(kTestNow + std::chrono::minutes(5));

    const auto result = await(alice.repository->updateDocument(edited));
    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(result.value().updatedAt, kTestNow + std::chrono::minutes(5));
    const auto record = serverRecord("d1");
    EXPECT_EQ(record.at("version"), cloud::CloudValue(2));
    EXPECT_EQ(record.at("title"), cloud::CloudValue("Edited"));
    EXPECT_EQ(record.at("pdfPath"), cloud::CloudValue("https://example.com/other.pdf"));
    EXPECT_EQ(world.sealer.open(record.at("rawText").as<std::string>()), "new text");
    EXPECT_EQ(record.at("textSealed"), cloud::CloudValue(true));
    const auto events = eventsFor("d1");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("action"), cloud::CloudValue("edit"));
    EXPECT_EQ(events[0].at("details"), cloud::CloudValue(cloud::CloudMap{{"documentType", "invoice"}}));
    ASSERT_EQ(alice.searchIndexed.size(), 1u);
    const auto cached = await(world.alice.cache->getCachedDocument("d1"));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->title, "Edited");
}

TEST_F(UpdatesTest, AnOfflineEditUpdatesTheDeviceCopyWithoutEventOrSearch) {
    putDocument("d1");
    cacheOnAlice("d1");
    Document edited = world.record("d1", world.aliceUid);
    edited.title = "Offline edit";
    world.alice.connectivity.answerChecksWith({});
    world.alice.client->reachability().setUnreachable(true);

    const auto result = await(alice.repository->updateDocument(edited));
    ASSERT_TRUE(result.ok()) << result.failure();
    const auto cached = await(world.alice.cache->getCachedDocument("d1"));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->title, "Offline edit");
    EXPECT_TRUE(alice.searchIndexed.empty());
    world.alice.client->reachability().setUnreachable(false);
    EXPECT_TRUE(eventsFor("d1").empty());
}

TEST_F(UpdatesTest, RecentlyEditedListsTheNewestLeavingOutTrash) {
    putDocument("older", [](Document& d) { d.updatedAt = kTestNow - std::chrono::hours(2); });
    putDocument("newer", [](Document& d) { d.updatedAt = kTestNow - std::chrono::hours(1); });
    putDocument("trashed", [](Document& d) {
        d.updatedAt = kTestNow;
        d.isDeleted = true;
    });
    std::vector<std::vector<std::string>> lists;
    Subscription listening = alice.repository->watchRecentlyEdited().listen([&](const std::vector<Document>& list) {
        std::vector<std::string> ids;
        for (const Document& document : list) {
            ids.push_back(document.id);
        }
        lists.push_back(ids);
    });
    world.scheduler.runUntilIdle();
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back(), (std::vector<std::string>{"newer", "older"}));

    await(world.alice.client->auth().signOut());
    std::vector<std::size_t> signedOut;
    Subscription out = alice.repository->watchRecentlyEdited().listen(
        [&](const std::vector<Document>& list) { signedOut.push_back(list.size()); });
    world.scheduler.runUntilIdle();
    EXPECT_EQ(signedOut, std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace quorvel::documents
