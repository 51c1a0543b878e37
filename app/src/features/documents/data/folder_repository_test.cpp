#include "features/documents/data/folder_repository.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cloud/fake_auth_port.h"
#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::documents {
namespace {

using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::DocumentReference;
using cloud_local::testing::settle;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};

// The folder names of each list a watch gave, in order.
struct WatchLog {
    std::vector<std::vector<std::string>> lists;
    std::vector<std::vector<Folder>> folders;
    bool done = false;
    Subscription subscription;

    void follow(const Stream<std::vector<Folder>>& stream) {
        subscription = stream.listen(
            [this](const std::vector<Folder>& list) {
                folders.push_back(list);
                std::vector<std::string> names;
                for (const auto& folder : list) {
                    names.push_back(folder.name);
                }
                lists.push_back(std::move(names));
            },
            {}, [this] { done = true; });
    }
};

class FolderRepositoryTest : public ::testing::Test {
protected:
    FolderRepositoryTest() {
        server = cloud_local::testing::openTestServer(scheduler, clock, blobs.path());
        alice = server->connect("alice");
        bob = server->connect("bob");
        aliceUid = settle(scheduler, alice->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
        bobUid = settle(scheduler, bob->auth().signUpWithEmail("bob@example.com", "secret2")).uid;
    }

    std::unique_ptr<FolderRepository> repositoryOf(cloud_local::LocalCloudClient& client) {
        return std::make_unique<FolderRepository>(client.database(), client.auth(), scheduler, clock, logger,
                                                  [this](std::string_view line) { traces.emplace_back(line); });
    }

    Folder created(FolderRepository& repository, const std::string& name) {
        const RepositoryResult<Folder> result = settle(scheduler, repository.createFolder(name));
        EXPECT_TRUE(result.ok()) << result.failure();
        return result.value();
    }

    // A folder record written as the server, without rules.
    void writeAsServer(const std::string& id, CloudMap data) {
        cloud::WriteBatch batch;
        batch.set(DocumentReference("folders/" + id), std::move(data));
        const auto committed = server->documents().commit(cloud_local::Caller::server(), batch.writes());
        (void)committed;
    }

    cloud_local::testing::TestFolder blobs;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    AppLogBuffer ring{clock};
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogger logger{ring, console};
    std::vector<std::string> traces;
    std::unique_ptr<cloud_local::LocalCloudServer> server;
    std::unique_ptr<cloud_local::LocalCloudClient> alice;
    std::unique_ptr<cloud_local::LocalCloudClient> bob;
    std::string aliceUid;
    std::string bobUid;
};

TEST_F(FolderRepositoryTest, CreateStoresTheFolderAsGivenAndTheListFollows) {
    auto repository = repositoryOf(*alice);
    WatchLog watch;
    watch.follow(repository->watchFolders());
    scheduler.runUntilIdle();

    const Folder folder = created(*repository, "  Taxes 2025 ");
    EXPECT_EQ(folder.name, "  Taxes 2025 ");  // not trimmed
    EXPECT_EQ(folder.userId, aliceUid);
    EXPECT_EQ(folder.createdAt, kStart);
    EXPECT_EQ(folder.updatedAt, kStart);
    EXPECT_THAT(folder.documentIds, IsEmpty());
    EXPECT_FALSE(folder.description || folder.parentId || folder.color || folder.icon);

    const auto stored = settle(scheduler, alice->database().get(DocumentReference("folders/" + folder.id)));
    ASSERT_TRUE(stored.exists);
    EXPECT_EQ(Folder::fromFirestore(stored), folder);

    ASSERT_FALSE(watch.folders.empty());
    EXPECT_THAT(watch.folders.front(), IsEmpty());
    EXPECT_THAT(watch.folders.back(), ElementsAre(folder));
    EXPECT_FALSE(watch.done);
}

TEST_F(FolderRepositoryTest, TheListIsOrderedByCreationTimeNotByNameOrId) {
    writeAsServer("a", CloudMap{{"userId", aliceUid}, {"name", "Newest"},
                                {"createdAt", CloudTimestamp::fromTimePoint(kStart + 3h)}});
    writeAsServer("b", CloudMap{{"userId", aliceUid}, {"name", "Oldest"},
                                {"createdAt", CloudTimestamp::fromTimePoint(kStart + 1h)}});
    writeAsServer("c", CloudMap{{"userId", aliceUid}, {"name", "Middle"},
                                {"createdAt", CloudTimestamp::fromTimePoint(kStart + 2h)}});
    auto repository = repositoryOf(*alice);
    WatchLog watch;
    watch.follow(repository->watchFolders());
    scheduler.runUntilIdle();

    ASSERT_FALSE(watch.lists.empty());
    EXPECT_THAT(watch.lists.back(), ElementsAre("Oldest", "Middle", "Newest"));
}

TEST_F(FolderRepositoryTest, ASecondAccountNeverSeesOrChangesTheFirstAccountsFolders) {
    auto aliceFolders = repositoryOf(*alice);
    auto bobFolders = repositoryOf(*bob);
    const Folder folder = created(*aliceFolders, "Private");

    WatchLog bobWatch;
    bobWatch.follow(bobFolders->watchFolders());
    scheduler.runUntilIdle();
    ASSERT_FALSE(bobWatch.lists.empty());
    for (const auto& list : bobWatch.lists) {
        EXPECT_THAT(list, IsEmpty());
    }

    const RepositoryResult<Folder> renamed = settle(scheduler, bobFolders->renameFolder(folder.id, "Mine now"));
    EXPECT_FALSE(renamed.ok());
    const RepositoryResult<void> removed = settle(scheduler, bobFolders->deleteFolder(folder.id));
    EXPECT_FALSE(removed.ok());

    const auto stored = settle(scheduler, alice->database().get(DocumentReference("folders/" + folder.id)));
    ASSERT_TRUE(stored.exists);
    EXPECT_EQ(Folder::fromFirestore(stored).name, "Private");
    EXPECT_THAT(ring.recent(), ::testing::Contains(HasSubstr("W FolderRepository.renameFolder failed")));
    EXPECT_THAT(ring.recent(), ::testing::Contains(HasSubstr("W FolderRepository.deleteFolder failed")));
}

TEST_F(FolderRepositoryTest, RenameChangesNameAndUpdateTimeAndGivesTheStoredFolder) {
    auto repository = repositoryOf(*alice);
    const Folder folder = created(*repository, "Draft");
    clock.set(kStart + 90min);

    const RepositoryResult<Folder> renamed = settle(scheduler, repository->renameFolder(folder.id, "Final"));
    ASSERT_TRUE(renamed.ok()) << renamed.failure();
    Folder expected = folder;
    expected.name = "Final";
    expected.updatedAt = kStart + 90min;
    EXPECT_EQ(renamed.value(), expected);
}

TEST_F(FolderRepositoryTest, RenamingAFolderThatDoesNotExistFailsAndCreatesNothing) {
    auto repository = repositoryOf(*alice);
    const RepositoryResult<Folder> renamed = settle(scheduler, repository->renameFolder("missing", "Ghost"));
    ASSERT_FALSE(renamed.ok());
    EXPECT_FALSE(renamed.failure().empty());
    EXPECT_FALSE(server->documents().get(cloud_local::Caller::server(), "folders/missing"));
    EXPECT_THAT(ring.recent(), ::testing::Contains(HasSubstr("W FolderRepository.renameFolder failed")));
}

TEST_F(FolderRepositoryTest, DeleteRemovesOnlyTheFolderRecord) {
    auto repository = repositoryOf(*alice);
    const Folder keep = created(*repository, "Keep");
    const Folder drop = created(*repository, "Drop");
    const DocumentReference document("documents/d1");
    settle(scheduler, alice->database().set(document, CloudMap{{"userId", aliceUid}, {"folderId", drop.id}}));

    const RepositoryResult<void> removed = settle(scheduler, repository->deleteFolder(drop.id));
    ASSERT_TRUE(removed.ok()) << removed.failure();

    WatchLog watch;
    watch.follow(repository->watchFolders());
    scheduler.runUntilIdle();
    ASSERT_FALSE(watch.folders.empty());
    EXPECT_THAT(watch.folders.back(), ElementsAre(keep));
    // The document still names the deleted folder.
    const auto stored = settle(scheduler, alice->database().get(document));
    EXPECT_EQ(stored.data.at("folderId"), cloud::CloudValue(drop.id));
}

TEST_F(FolderRepositoryTest, SignedOutGivesOneEmptyListAndRefusesToCreate) {
    settle(scheduler, alice->auth().signOut());
    auto repository = repositoryOf(*alice);

    WatchLog watch;
    watch.follow(repository->watchFolders());
    scheduler.runUntilIdle();
    EXPECT_EQ(watch.lists, std::vector<std::vector<std::string>>{{}});
    EXPECT_TRUE(watch.done);

    const RepositoryResult<Folder> result = settle(scheduler, repository->createFolder("Nope"));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), "User not authenticated");
}

TEST_F(FolderRepositoryTest, AnErrorBeforeTheFirstSnapshotGivesAnEmptyList) {
    // Signed in as far as the app knows, but the database client is not: the query is refused.
    cloud::FakeAuthPort auth;
    auth.setAppInitialized(true);
    writeAsServer("f1", CloudMap{{"userId", aliceUid}, {"name", "Hidden"}, {"createdAt", CloudTimestamp::fromTimePoint(kStart)}});
    cloud::AuthUser user;
    user.uid = aliceUid;
    auth.signIn(user);
    settle(scheduler, bob->auth().signOut());
    FolderRepository repository(bob->database(), auth, scheduler, clock, logger,
                                [this](std::string_view line) { traces.emplace_back(line); });

    WatchLog watch;
    watch.follow(repository.watchFolders());
    scheduler.runUntilIdle();

    ASSERT_FALSE(watch.lists.empty());
    EXPECT_THAT(watch.lists.front(), IsEmpty());
    ASSERT_FALSE(traces.empty());
    EXPECT_THAT(traces.front(), ::testing::StartsWith("watchFolders error (likely offline): "));
}

TEST_F(FolderRepositoryTest, AnUnreadableRecordRepeatsTheLastList) {
    auto repository = repositoryOf(*alice);
    const Folder folder = created(*repository, "Good");
    WatchLog watch;
    watch.follow(repository->watchFolders());
    scheduler.runUntilIdle();
    ASSERT_THAT(watch.lists, ElementsAre(ElementsAre("Good")));

    // No name: the record cannot be read.
    writeAsServer("broken", CloudMap{{"userId", aliceUid}, {"createdAt", CloudTimestamp::fromTimePoint(kStart + 1h)}});
    scheduler.runUntilIdle();

    EXPECT_THAT(watch.lists, ElementsAre(ElementsAre("Good"), ElementsAre("Good")));
    EXPECT_FALSE(watch.done);
    ASSERT_FALSE(traces.empty());
    EXPECT_THAT(traces.back(), HasSubstr("name"));
}

TEST_F(FolderRepositoryTest, OfflineTheListStaysAsItWasAndWritesFail) {
    auto repository = repositoryOf(*alice);
    created(*repository, "Cached");
    WatchLog watch;
    watch.follow(repository->watchFolders());
    scheduler.runUntilIdle();

    alice->reachability().setUnreachable(true);
    const RepositoryResult<Folder> result = settle(scheduler, repository->createFolder("Offline"));
    EXPECT_FALSE(result.ok());
    for (const auto& list : watch.lists) {
        EXPECT_THAT(list, ElementsAre("Cached"));
    }
}

}  // namespace
}  // namespace quorvel::documents
