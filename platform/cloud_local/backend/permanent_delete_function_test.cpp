#include "cloud_local/backend/permanent_delete_function.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cloud/cloud_error_codes.h"
#include "cloud/write_batch.h"
#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudMap;
using cloud::DocumentReference;
using testing::failureCode;
using testing::settle;
using testing::TestFolder;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};

class PermanentDeleteFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = testing::openTestServer(scheduler, clock, folder.path());
        alice = server->connect("alice");
        bob = server->connect("bob");
        aliceUid = settle(scheduler, alice->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
        bobUid = settle(scheduler, bob->auth().signUpWithEmail("bob@example.com", "secret2")).uid;
    }

    void store(const std::string& path, CloudMap data) {
        server->documents().commit(Caller::server(), {cloud::WriteOperation{cloud::WriteKind::set,
                                                                            DocumentReference(path), std::move(data),
                                                                            {}, {}}});
    }
    // A trashed document of `owner` with `extra` fields on top.
    void trashed(const std::string& id, const std::string& owner, CloudMap extra = {}) {
        CloudMap record{{"userId", owner}, {"title", id}, {"isDeleted", true}};
        for (auto& [key, value] : extra) {
            record[key] = value;
        }
        store("documents/" + id, std::move(record));
    }
    void putObject(const std::string& path) {
        const std::vector<std::uint8_t> bytes{1, 2, 3};
        server->blobs().put(path, server->bucket(), bytes, cloud::SettableMetadata{}, clock.now());
    }
    bool exists(const std::string& path) { return server->documents().get(Caller::server(), path).has_value(); }

    nlohmann::json call(LocalCloudClient& client, nlohmann::json data) {
        return settle(scheduler, client.functions().call(PermanentDeleteFunction::kName, data));
    }

    TestFolder folder;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    std::unique_ptr<LocalCloudServer> server;
    std::unique_ptr<LocalCloudClient> alice;
    std::unique_ptr<LocalCloudClient> bob;
    std::string aliceUid;
    std::string bobUid;
};

TEST_F(PermanentDeleteFunctionTest, DeletesRecordFilesAndVersionsAndLeavesATombstone) {
    trashed("d1", aliceUid);
    trashed("d2", aliceUid);
    store("documents/d1/versions/v1", {{"version", 1}});
    store("documents/d1/versions/v2", {{"version", 2}});
    const std::string folderOf1 = "users/" + aliceUid + "/documents/d1/";
    const std::vector<std::string> objects = {folderOf1 + "document.pdf", folderOf1 + "versions/v1/a/document.pdf",
                                              folderOf1 + "assets/abc", folderOf1 + "page_0.png"};
    for (const std::string& path : objects) {
        putObject(path);
    }
    const std::string otherFile = "users/" + aliceUid + "/documents/d2/document.pdf";
    const std::string lookalike = "users/" + aliceUid + "/documents/d10/document.pdf";
    putObject(otherFile);
    putObject(lookalike);

    const nlohmann::json answer = call(*alice, {{"documentIds", {"d1"}}});

    EXPECT_EQ(answer, (nlohmann::json{{"results", {{{"documentId", "d1"}, {"status", "deleted"}}}}}));
    EXPECT_FALSE(exists("documents/d1"));
    EXPECT_FALSE(exists("documents/d1/versions/v1"));
    EXPECT_FALSE(exists("documents/d1/versions/v2"));
    for (const std::string& path : objects) {
        EXPECT_FALSE(server->blobs().find(path)) << path;
    }
    EXPECT_TRUE(server->blobs().find(otherFile));
    EXPECT_TRUE(server->blobs().find(lookalike));
    EXPECT_TRUE(exists("documents/d2"));
    const auto tombstone = server->documents().get(Caller::server(), "deleted_documents/d1");
    ASSERT_TRUE(tombstone);
    EXPECT_EQ(tombstone->data.at("userId"), cloud::CloudValue(aliceUid));

    // The tombstone keeps the id from coming back; a fresh id is still fine.
    EXPECT_EQ(failureCode(scheduler, alice->database().set(DocumentReference("documents/d1"),
                                                           CloudMap{{"userId", aliceUid}, {"title", "again"}})),
              cloud::codes::kPermissionDenied);
    settle(scheduler, alice->database().set(DocumentReference("documents/d3"), CloudMap{{"userId", aliceUid}}));

    // Asked again: the document is simply not there.
    EXPECT_EQ(call(*alice, {{"documentIds", {"d1"}}})["results"][0]["status"], "not_found");
}

TEST_F(PermanentDeleteFunctionTest, AnswersEachDocumentOnItsOwnAndRefusesWhatIsHeld) {
    struct Row {
        std::string id;
        std::string owner;
        CloudMap extra;
        std::string status;
        std::string reason;
    };
    const auto at = [&](std::chrono::hours offset) { return cloud::CloudTimestamp::fromTimePoint(kStart + offset); };
    const std::vector<Row> rows = {
        {"plain", "alice", {}, "deleted", ""},
        {"bobs", "bob", {}, "refused", "not_owner"},
        {"orgHold", "alice", {{"hold", CloudMap{{"active", true}}}}, "refused", "organization_hold"},
        {"orgHoldOver", "alice", {{"hold", CloudMap{{"active", false}}}}, "deleted", ""},
        {"personal", "alice", {{"metadata", CloudMap{{"legalHold", true}}}}, "refused", "personal_hold"},
        {"archive", "alice", {{"metadata", CloudMap{{"immutableArchive", true}}}}, "refused", "personal_hold"},
        {"retained", "alice", {{"retention", CloudMap{{"retainUntil", at(std::chrono::hours(24))}}}}, "refused",
         "retention"},
        {"retentionOver", "alice", {{"retention", CloudMap{{"retainUntil", at(std::chrono::hours(-24))}}}}, "deleted",
         ""},
        {"notTrashed", "alice", {{"isDeleted", false}}, "refused", "not_in_trash"},
    };
    nlohmann::json ids = nlohmann::json::array();
    for (const Row& row : rows) {
        trashed(row.id, row.owner == "alice" ? aliceUid : bobUid, row.extra);
        ids.push_back(row.id);
    }
    ids.push_back("missing");
    ids.push_back("plain");  // a repeated id is answered once

    const nlohmann::json results = call(*alice, {{"documentIds", ids}})["results"];

    ASSERT_EQ(results.size(), rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(results[i]["documentId"], row.id);
        EXPECT_EQ(results[i]["status"], row.status);
        EXPECT_EQ(results[i].value("reason", ""), row.reason);
        EXPECT_EQ(exists("documents/" + row.id), row.status != "deleted");
    }
    EXPECT_EQ(results.back(), (nlohmann::json{{"documentId", "missing"}, {"status", "not_found"}}));
}

TEST_F(PermanentDeleteFunctionTest, RefusesMalformedAndAnonymousRequests) {
    trashed("d1", aliceUid);
    struct Row {
        const char* name;
        nlohmann::json data;
    };
    nlohmann::json tooMany = nlohmann::json::array();
    for (std::size_t i = 0; i <= PermanentDeleteFunction::kMaxIds; ++i) {
        tooMany.push_back("d" + std::to_string(i));
    }
    const std::vector<Row> rows = {
        {"no data", nullptr},
        {"ids not a list", {{"documentIds", "d1"}}},
        {"an id not text", {{"documentIds", {"d1", 7}}}},
        {"more than the limit", {{"documentIds", tooMany}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(failureCode(scheduler, alice->functions().call(PermanentDeleteFunction::kName, row.data)),
                  cloud::codes::kInvalidArgument);
    }
    EXPECT_TRUE(exists("documents/d1"));

    settle(scheduler, alice->auth().signOut());
    EXPECT_EQ(failureCode(scheduler, alice->functions().call(PermanentDeleteFunction::kName,
                                                             {{"documentIds", {"d1"}}})),
              cloud::codes::kUnauthenticated);
    EXPECT_TRUE(exists("documents/d1"));
}

}  // namespace
}  // namespace quorvel::cloud_local
