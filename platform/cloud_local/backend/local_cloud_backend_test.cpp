#include "cloud_local/backend/local_cloud_backend.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "cloud/cloud_error_codes.h"
#include "cloud_local/backend/auth_view.h"
#include "cloud_local/backend/backend_test_support.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudMap;
using cloud::DocumentReference;
using testing::failureCode;
using testing::TestFolder;
using testing::settle;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};

LocalCloudServerOptions cheapOptions() {
    LocalCloudServerOptions options;
    options.passwordCost = ScryptParameters::cheapForTests();
    return options;
}

class LocalCloudServerTest : public ::testing::Test {
protected:
    std::unique_ptr<LocalCloudServer> open() {
        return std::make_unique<LocalCloudServer>(DataFolder(folder.path()), scheduler, clock, cheapOptions());
    }

    TestFolder folder;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
};

TEST_F(LocalCloudServerTest, TwoAccountsShareOneStoreButNotEachOthersDocuments) {
    auto server = open();
    auto alice = server->connect("alice");
    auto bob = server->connect("bob");
    const std::string aliceUid = settle(scheduler, alice->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
    settle(scheduler, bob->auth().signUpWithEmail("bob@example.com", "secret2"));

    const DocumentReference doc("documents/d1");
    settle(scheduler, alice->database().set(doc, CloudMap{{"userId", aliceUid}, {"title", "Lease"}}));
    EXPECT_TRUE(settle(scheduler, alice->database().get(doc)).exists);
    EXPECT_EQ(failureCode(scheduler, bob->database().get(doc)), cloud::codes::kPermissionDenied);
    // Someone else's id in a new record is refused too.
    EXPECT_EQ(failureCode(scheduler, bob->database().set(DocumentReference("documents/d2"),
                                                         CloudMap{{"userId", aliceUid}})),
              cloud::codes::kPermissionDenied);
}

TEST_F(LocalCloudServerTest, StoredObjectsAreServedAtTheirDownloadAddress) {
    auto server = open();
    auto client = server->connect("app");
    const std::string uid = settle(scheduler, client->auth().signUpWithEmail("a@example.com", "secret1")).uid;
    const std::string path = "users/" + uid + "/documents/d1/document.pdf";
    const cloud::StorageTask task = client->storage().putBytes(path, {'%', 'P', 'D', 'F'});
    EXPECT_EQ(settle(scheduler, task.result()).size, 4);

    const std::string url = settle(scheduler, client->storage().downloadUrl(path));
    EXPECT_EQ(url.rfind(server->downloadBaseUrl() + "/v0/b/quorvel-local.appspot.com/o/users%2F" + uid, 0), 0u) << url;
    if (std::system("command -v curl >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "curl is not installed";
    }
    const std::string command = "curl -s --max-time 10 '" + url + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 64> buffer{};
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe);
    ::pclose(pipe);
    EXPECT_EQ(std::string(buffer.data(), read), "%PDF");

    // Another user cannot read the object through the port.
    auto other = server->connect("other");
    settle(scheduler, other->auth().signUpWithEmail("b@example.com", "secret2"));
    EXPECT_EQ(failureCode(scheduler, other->storage().getBytes(path, 100)), cloud::codes::kUnauthorized);
}

TEST_F(LocalCloudServerTest, CallablesSeeTheCallersVerifiedIdentity) {
    auto server = open();
    server->callables().add("whoAmI", [this](const CallableRequest& request) {
        return makeReadyFuture(scheduler, nlohmann::json{{"uid", request.auth ? request.auth->uid : ""}});
    });
    auto client = server->connect("app");
    EXPECT_EQ(settle(scheduler, client->functions().call("whoAmI", nullptr))["uid"], "");
    const std::string uid = settle(scheduler, client->auth().signInAsGuest()).uid;
    EXPECT_EQ(settle(scheduler, client->functions().call("whoAmI", nullptr))["uid"], uid);

    client->reachability().setUnreachable(true);
    EXPECT_EQ(failureCode(scheduler, client->functions().call("whoAmI", nullptr)), cloud::codes::kUnavailable);
    EXPECT_EQ(failureCode(scheduler, client->database().set(DocumentReference("users/" + uid + "/s/a"), CloudMap{})),
              cloud::codes::kUnavailable);
}

TEST_F(LocalCloudServerTest, SessionAndDataSurviveARestart) {
    std::string uid;
    {
        auto server = open();
        auto client = server->connect("app");
        uid = settle(scheduler, client->auth().signUpWithEmail("a@example.com", "secret1")).uid;
        settle(scheduler, client->database().set(DocumentReference("users/" + uid + "/settings/main"),
                                                 CloudMap{{"theme", "dark"}}));
    }
    auto server = open();
    auto client = server->connect("app");
    ASSERT_TRUE(client->auth().currentUser().has_value());
    EXPECT_EQ(client->auth().currentUser()->uid, uid);
    const auto snapshot = settle(scheduler, client->database().get(DocumentReference("users/" + uid + "/settings/main")));
    EXPECT_EQ(snapshot.data, (CloudMap{{"theme", "dark"}}));
    // Another client name is a different device: signed out.
    EXPECT_FALSE(server->connect("other")->auth().currentUser().has_value());
}

TEST_F(LocalCloudServerTest, DataFolderIsPrivateToTheUser) {
    auto server = open();
    struct stat info {};
    ASSERT_EQ(::stat(folder.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
    ASSERT_EQ(::stat(DataFolder(folder.path()).tokenKeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST(LocalCloudBackendTest, StartsOnceAndConfiguresOnlyAfterStarting) {
    TestFolder folder;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    LocalCloudBackend backend(DataFolder(folder.path() / "cloud"), scheduler, clock, cheapOptions());
    EXPECT_EQ(failureCode(scheduler, backend.configure(true)), "no-app");
    EXPECT_EQ(backend.client(), nullptr);
    EXPECT_EQ(failureCode(scheduler, backend.initialize()), "");
    ASSERT_NE(backend.client(), nullptr);
    EXPECT_EQ(failureCode(scheduler, backend.configure(true)), "");
    EXPECT_EQ(failureCode(scheduler, backend.initialize()), "duplicate-app");
}

TEST(LocalCloudBackendTest, AFolderThatCannotBeOpenedFailsTheStart) {
    TestFolder folder;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    // A plain file where the data folder should be.
    const auto blocked = folder.path() / "file";
    std::FILE* file = std::fopen(blocked.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    LocalCloudBackend backend(DataFolder(blocked / "cloud"), scheduler, clock, cheapOptions());
    EXPECT_EQ(failureCode(scheduler, backend.initialize()), cloud::codes::kUnknown);
    EXPECT_EQ(backend.client(), nullptr);
}

}  // namespace
}  // namespace quorvel::cloud_local

namespace quorvel::cloud_local {
namespace {

TEST(AuthViewTest, FollowsSignInAndSignOut) {
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    TestFolder blobs;
    LocalCloudServerOptions options = cheapOptions();
    options.blobFolder = blobs.path();
    LocalCloudServer server(DataFolder(""), scheduler, clock, std::move(options));
    auto client = server.connect("app");
    AuthView view(client->auth());
    EXPECT_TRUE(view.hasInitializedApp());
    EXPECT_FALSE(view.currentUser().has_value());
    const std::string uid = settle(scheduler, client->auth().signInAsGuest()).uid;
    ASSERT_TRUE(view.currentUser().has_value());
    EXPECT_EQ(view.currentUser()->uid, uid);
    settle(scheduler, client->auth().signOut());
    EXPECT_FALSE(view.currentUser().has_value());
}

}  // namespace
}  // namespace quorvel::cloud_local

namespace quorvel::cloud_local {
namespace {

TEST_F(LocalCloudServerTest, DownloadAddressesKeepTheirPortAcrossRestarts) {
    std::string before;
    {
        auto server = open();
        before = server->downloadBaseUrl();
    }
    auto server = open();
    EXPECT_EQ(server->downloadBaseUrl(), before);
}

}  // namespace
}  // namespace quorvel::cloud_local

namespace quorvel::cloud_local {
namespace {

TEST_F(LocalCloudServerTest, SigningOutStopsListenersAndTheNextUserStartsWithAnEmptyCache) {
    auto server = open();
    auto client = server->connect("app");
    const std::string alice = settle(scheduler, client->auth().signUpWithEmail("a@example.com", "secret1")).uid;
    const DocumentReference doc("documents/d1");
    settle(scheduler, client->database().set(doc, CloudMap{{"userId", alice}}));

    std::vector<bool> exists;
    int errors = 0;
    bool done = false;
    const Subscription listening = client->database().snapshots(doc).listen(
        [&](const cloud::CloudDocumentSnapshot& snapshot) { exists.push_back(snapshot.exists); },
        [&](std::exception_ptr) { ++errors; }, [&] { done = true; });
    scheduler.runUntilIdle();
    EXPECT_EQ(exists, std::vector<bool>{true});

    settle(scheduler, client->auth().signOut());
    scheduler.runUntilIdle();
    EXPECT_EQ(errors, 1) << "a signed-out client may not read the document any more";
    EXPECT_TRUE(done);

    settle(scheduler, client->auth().signUpWithEmail("b@example.com", "secret2"));
    scheduler.runUntilIdle();
    EXPECT_EQ(failureCode(scheduler, client->database().get(doc, cloud::GetSource::cache)), cloud::codes::kUnavailable);
}

}  // namespace
}  // namespace quorvel::cloud_local

namespace quorvel::cloud_local {
namespace {

TEST_F(LocalCloudServerTest, PermanentlyDeletedIdsAndWrittenAccessEventsStayRefused) {
    auto server = open();
    auto client = server->connect("app");
    const std::string uid = settle(scheduler, client->auth().signUpWithEmail("a@example.com", "secret1")).uid;
    const DocumentReference doc("documents/d1");
    settle(scheduler, client->database().set(doc, CloudMap{{"userId", uid}}));
    EXPECT_EQ(failureCode(scheduler, client->database().remove(doc)), cloud::codes::kPermissionDenied)
        << "only the server deletes library documents";

    // What the permanent delete does on the server: the record goes, a tombstone stays.
    server->documents().commit(
        Caller::server(),
        {cloud::WriteOperation{cloud::WriteKind::remove, doc, {}, {}, {}},
         cloud::WriteOperation{cloud::WriteKind::set, DocumentReference("deleted_documents/d1"),
                               CloudMap{{"userId", uid}}, {}, {}}});
    EXPECT_EQ(failureCode(scheduler, client->database().set(doc, CloudMap{{"userId", uid}})),
              cloud::codes::kPermissionDenied);
    EXPECT_EQ(failureCode(scheduler, client->database().get(DocumentReference("deleted_documents/d1"))),
              cloud::codes::kPermissionDenied);

    const DocumentReference event("document_access_events/e1");
    const CloudMap fields{{"schemaVersion", 1},
                          {"actorId", uid},
                          {"documentId", "d2"},
                          {"action", "view"},
                          {"outcome", "succeeded"},
                          {"timestamp", cloud::FieldValue::serverTimestamp()},
                          {"clientTimestamp", cloud::CloudTimestamp::fromTimePoint(kStart)},
                          {"deviceMetadata", CloudMap{{"platform", "linux"}, {"source", "quorvel_app"}}}};
    EXPECT_EQ(failureCode(scheduler, client->database().set(event, fields)), "");
    EXPECT_EQ(failureCode(scheduler, client->database().set(event, fields)), cloud::codes::kPermissionDenied)
        << "a delivered event is never written twice";
}

}  // namespace
}  // namespace quorvel::cloud_local

namespace quorvel::cloud_local {
namespace {

TEST_F(LocalCloudServerTest, DocumentKeysAreMadeOnceForEachUserAndStayOnTheServer) {
    auto server = open();
    auto client = server->connect("app");
    EXPECT_EQ(failureCode(scheduler, client->functions().call("getDocumentKeys", nullptr)),
              cloud::codes::kUnauthenticated);
    const std::string uid = settle(scheduler, client->auth().signUpWithEmail("a@example.com", "secret1")).uid;
    const nlohmann::json first = settle(scheduler, client->functions().call("getDocumentKeys", nullptr));
    ASSERT_TRUE(first["textKey"].is_string());
    EXPECT_EQ(first["textKey"].get<std::string>().size(), 44u) << "base64 of 32 bytes";
    EXPECT_NE(first["textKey"], first["indexKey"]);
    EXPECT_EQ(settle(scheduler, client->functions().call("getDocumentKeys", nullptr)), first);
    EXPECT_EQ(failureCode(scheduler, client->database().get(DocumentReference("user_keys/" + uid))),
              cloud::codes::kPermissionDenied);

    auto other = server->connect("other");
    settle(scheduler, other->auth().signUpWithEmail("b@example.com", "secret2"));
    EXPECT_NE(settle(scheduler, other->functions().call("getDocumentKeys", nullptr))["textKey"], first["textKey"]);
}

}  // namespace
}  // namespace quorvel::cloud_local
