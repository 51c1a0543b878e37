#include "features/documents/data/document_collaborator_access.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono_literals;
using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudValue;
using cloud_local::Caller;
using cloud_local::testing::settle;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};

// Alice owns d1; Bob (bob@example.com) asks for access to it.
class DocumentCollaboratorAccessTest : public ::testing::Test {
protected:
    DocumentCollaboratorAccessTest() {
        server = cloud_local::testing::openTestServer(scheduler, clock, blobs.path());
        alice = server->connect("alice");
        bob = server->connect("bob");
        aliceUid = settle(scheduler, alice->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
        bobUid = settle(scheduler, bob->auth().signUpWithEmail("Bob@Example.com", "secret2")).uid;
        serverSet("documents/d1", CloudMap{{"userId", aliceUid}, {"title", "Lease"}});
        access = std::make_unique<DocumentCollaboratorAccess>(scheduler, bob->auth(), bob->database(),
                                                              DocumentCollaboratorAccessServices{&clock});
    }

    void serverSet(const std::string& path, CloudMap data) {
        server->documents().commit(Caller::server(), {cloud::WriteOperation{cloud::WriteKind::set,
                                                                            cloud::DocumentReference(path),
                                                                            std::move(data),
                                                                            {},
                                                                            {}}});
    }

    void share(const std::string& id, const std::string& permission, const std::string& status = "active") {
        serverSet("shares/" + id, CloudMap{{"ownerUserId", aliceUid},
                                           {"sharedWithEmail", "bob@example.com"},
                                           {"documentId", "d1"},
                                           {"status", status},
                                           {"permission", permission}});
    }

    void workspace(const std::string& id) {
        serverSet("workspaces/" + id,
                  CloudMap{{"ownerUid", aliceUid},
                           {"memberUids", CloudArray{aliceUid, bobUid}},
                           {"documentIds", CloudArray{"d1"}},
                           {"documents", CloudArray{CloudMap{{"documentId", "d1"}, {"addedByUid", aliceUid}}}}});
        serverSet("documents/d1",
                  CloudMap{{"userId", aliceUid}, {"title", "Lease"}, {"workspaceIds", CloudArray{id}}});
    }

    std::optional<CloudMap> storedRow() {
        const auto row = server->documents().get(Caller::server(), "document_collaborators/d1_" + bobUid);
        return row ? std::optional<CloudMap>(row->data.get()) : std::nullopt;
    }

    CollaboratorEntry granted(const CollaboratorAccessResult& result) {
        EXPECT_TRUE(isGranted(result));
        return isGranted(result) ? std::get<CollaboratorAccessGranted>(result).entry : CollaboratorEntry{};
    }

    cloud_local::testing::TestFolder blobs;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    std::unique_ptr<cloud_local::LocalCloudServer> server;
    std::unique_ptr<cloud_local::LocalCloudClient> alice;
    std::unique_ptr<cloud_local::LocalCloudClient> bob;
    std::string aliceUid;
    std::string bobUid;
    std::unique_ptr<DocumentCollaboratorAccess> access;
};

TEST_F(DocumentCollaboratorAccessTest, WithoutAGrantAccessIsRefused) {
    EXPECT_TRUE(isRefused(settle(scheduler, access->ensureAccess("d1"))));
    share("s1", "edit", "revoked");
    EXPECT_TRUE(isRefused(settle(scheduler, access->ensureAccess("d1"))));
    EXPECT_FALSE(storedRow().has_value());
}

TEST_F(DocumentCollaboratorAccessTest, AnEditShareGivesAnEditorRow) {
    share("s1", "edit");
    const CollaboratorEntry entry = granted(settle(scheduler, access->ensureAccess("d1")));
    EXPECT_EQ(entry.documentId, "d1");
    EXPECT_EQ(entry.ownerUid, aliceUid);
    EXPECT_EQ(entry.role, CollaboratorRole::editor);
    EXPECT_EQ(entry.source, CollaboratorGrantSource::share("s1"));
    EXPECT_EQ(entry.verifiedAt, std::optional<DocumentDateTime>(kStart));

    const auto row = storedRow();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->at("uid"), CloudValue(bobUid));
    EXPECT_EQ(row->at("ownerUid"), CloudValue(aliceUid));
    EXPECT_EQ(row->at("role"), CloudValue("editor"));
    EXPECT_EQ(row->at("source"), CloudValue("share"));
    EXPECT_EQ(row->at("shareId"), CloudValue("s1"));
    EXPECT_FALSE(row->contains("workspaceId"));
    EXPECT_FALSE(row->contains("title"));
    EXPECT_TRUE(row->at("verifiedAt").tryAs<cloud::CloudTimestamp>() != nullptr);

    // Now the row lets Bob read the document.
    EXPECT_TRUE(settle(scheduler, bob->database().get(cloud::DocumentReference("documents/d1"))).exists);
    EXPECT_EQ(settle(scheduler, access->currentEntry("d1"))->role, CollaboratorRole::editor);
}

TEST_F(DocumentCollaboratorAccessTest, AViewShareGivesAViewerRowAfterTheEditorClaimIsRefused) {
    share("s2", "view");
    const CollaboratorEntry entry = granted(settle(scheduler, access->ensureAccess("d1")));
    EXPECT_EQ(entry.role, CollaboratorRole::viewer);
    EXPECT_EQ(storedRow()->at("role"), CloudValue("viewer"));
}

TEST_F(DocumentCollaboratorAccessTest, EditSharesAreTriedBeforeOthers) {
    share("a-view", "view");
    share("b-edit", "edit");
    const CollaboratorEntry entry = granted(settle(scheduler, access->ensureAccess("d1")));
    EXPECT_EQ(entry.source, CollaboratorGrantSource::share("b-edit"));
    EXPECT_EQ(entry.role, CollaboratorRole::editor);
}

TEST_F(DocumentCollaboratorAccessTest, AWorkspaceMembershipGrantsAccess) {
    workspace("w1");
    const CollaboratorEntry entry = granted(settle(scheduler, access->ensureAccess("d1")));
    EXPECT_EQ(entry.source, CollaboratorGrantSource::workspace("w1"));
    EXPECT_EQ(entry.ownerUid, aliceUid);  // from "addedByUid"
    const auto row = storedRow();
    EXPECT_EQ(row->at("source"), CloudValue("workspace"));
    EXPECT_EQ(row->at("workspaceId"), CloudValue("w1"));
    EXPECT_FALSE(row->contains("shareId"));
}

TEST_F(DocumentCollaboratorAccessTest, AShareWithoutOwnerYieldsNoRow) {
    serverSet("shares/s1", CloudMap{{"sharedWithEmail", "bob@example.com"},
                                    {"documentId", "d1"},
                                    {"status", "active"},
                                    {"permission", "edit"}});
    EXPECT_TRUE(isRefused(settle(scheduler, access->ensureAccess("d1"))));
    EXPECT_FALSE(storedRow().has_value());
}

TEST_F(DocumentCollaboratorAccessTest, ARenewalKeepsTheEarlierTitle) {
    share("s1", "edit");
    serverSet("document_collaborators/d1_" + bobUid,
              CloudMap{{"documentId", "d1"},
                       {"uid", bobUid},
                       {"ownerUid", aliceUid},
                       {"source", "share"},
                       {"shareId", "s1"},
                       {"role", "viewer"},
                       {"title", std::string(600, 't')},
                       {"verifiedAt", cloud::CloudTimestamp::fromTimePoint(kStart - 1h)}});
    const CollaboratorEntry entry = granted(settle(scheduler, access->ensureAccess("d1")));
    EXPECT_EQ(entry.role, CollaboratorRole::editor);
    EXPECT_EQ(entry.title, std::optional<std::string>(std::string(500, 't')));
    EXPECT_EQ(storedRow()->at("title"), CloudValue(std::string(500, 't')));
}

TEST_F(DocumentCollaboratorAccessTest, RefreshForSaveKeepsAFreshEditorRow) {
    share("s1", "edit");
    granted(settle(scheduler, access->ensureAccess("d1")));
    const CloudValue firstVerified = storedRow()->at("verifiedAt");

    clock.set(kStart + 4min);
    const CollaboratorEntry kept = granted(settle(scheduler, access->refreshForSave("d1")));
    EXPECT_EQ(kept.verifiedAt, std::optional<DocumentDateTime>(firstVerified.as<cloud::CloudTimestamp>().toTimePoint()));
    EXPECT_EQ(storedRow()->at("verifiedAt"), firstVerified);

    clock.set(kStart + 6min);
    granted(settle(scheduler, access->refreshForSave("d1")));
    EXPECT_NE(storedRow()->at("verifiedAt"), firstVerified);
}

TEST_F(DocumentCollaboratorAccessTest, RefreshForSaveRenewsAViewerRow) {
    share("s1", "view");
    granted(settle(scheduler, access->ensureAccess("d1")));
    const CloudValue firstVerified = storedRow()->at("verifiedAt");
    clock.set(kStart + 1min);
    EXPECT_EQ(granted(settle(scheduler, access->refreshForSave("d1"))).role, CollaboratorRole::viewer);
    EXPECT_NE(storedRow()->at("verifiedAt"), firstVerified);
}

TEST_F(DocumentCollaboratorAccessTest, InvalidIdsAreRefusedAndTroubleIsUnavailable) {
    EXPECT_TRUE(isRefused(settle(scheduler, access->ensureAccess("a/b"))));
    EXPECT_TRUE(isRefused(settle(scheduler, access->ensureAccess("__x__"))));

    bob->reachability().setUnreachable(true);
    const auto offline = settle(scheduler, access->ensureAccess("d1"));
    ASSERT_TRUE(isUnavailable(offline));
    EXPECT_NE(std::get<CollaboratorAccessUnavailable>(offline).causeText(), "");
    EXPECT_TRUE(isUnavailable(settle(scheduler, access->refreshForSave("d1"))));
    bob->reachability().setUnreachable(false);

    settle(scheduler, bob->auth().signOut());
    for (const auto& result : {settle(scheduler, access->ensureAccess("d1")),
                               settle(scheduler, access->refreshForSave("d1"))}) {
        ASSERT_TRUE(isUnavailable(result));
        EXPECT_EQ(std::get<CollaboratorAccessUnavailable>(result).causeText(), "Not signed in");
    }
    EXPECT_FALSE(settle(scheduler, access->currentEntry("d1")).has_value());
}

TEST_F(DocumentCollaboratorAccessTest, SharedWithMeListsRowsNewestFirst) {
    serverSet("documents/d2", CloudMap{{"userId", aliceUid}});
    serverSet("document_collaborators/d2_" + bobUid,
              CloudMap{{"documentId", "d2"}, {"uid", bobUid}, {"ownerUid", aliceUid}, {"source", "share"},
                       {"shareId", "s9"}, {"role", "viewer"}});  // never verified: last
    serverSet("document_collaborators/d3_" + bobUid,
              CloudMap{{"documentId", "d3"}, {"uid", bobUid}, {"ownerUid", aliceUid}, {"source", "share"},
                       {"role", "viewer"}});  // no shareId: skipped
    share("s1", "edit");

    std::vector<std::vector<CollaboratorEntry>> lists;
    const auto subscription =
        access->watchSharedWithMe().listen([&](const std::vector<CollaboratorEntry>& list) { lists.push_back(list); });
    scheduler.runUntilIdle();
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().size(), 1u);

    granted(settle(scheduler, access->ensureAccess("d1")));
    scheduler.advance(5s);
    scheduler.runUntilIdle();
    ASSERT_EQ(lists.back().size(), 2u);
    EXPECT_EQ(lists.back()[0].documentId, "d1");
    EXPECT_EQ(lists.back()[1].documentId, "d2");
}

TEST_F(DocumentCollaboratorAccessTest, SharedWithMeSignedOutIsOneEmptyList) {
    settle(scheduler, bob->auth().signOut());
    std::vector<std::vector<CollaboratorEntry>> lists;
    bool done = false;
    const auto subscription = access->watchSharedWithMe().listen(
        [&](const std::vector<CollaboratorEntry>& list) { lists.push_back(list); }, {}, [&] { done = true; });
    scheduler.runUntilIdle();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_TRUE(done);
}

TEST(DocumentCollaboratorAccessRowIdTest, JoinsDocumentAndUser) {
    EXPECT_EQ(DocumentCollaboratorAccess::rowId("d1", "u2"), "d1_u2");
}

}  // namespace
}  // namespace quorvel::documents
