#include "cloud_local/backend/public_share_function.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cloud/cloud_error_codes.h"
#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::cloud_local {
namespace {

using cloud::CloudMap;
using cloud::DocumentReference;
using nlohmann::json;
using testing::settle;
using testing::TestFolder;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};
constexpr auto kDay = std::chrono::hours(24);

struct HttpAnswer {
    int status = 0;
    std::string body;
};

// One GET over loopback with "Connection: close"; status 0 when nothing usable came back.
HttpAnswer httpGet(const std::string& url) {
    const std::string prefix = "http://127.0.0.1:";
    if (!url.starts_with(prefix)) {
        return {};
    }
    const std::size_t slash = url.find('/', prefix.size());
    const int port = std::atoi(url.substr(prefix.size(), slash - prefix.size()).c_str());
    const std::string target = url.substr(slash);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    HttpAnswer answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        std::string received;
        char buffer[4096];
        pollfd entry{fd, POLLIN, 0};
        while (::poll(&entry, 1, 5000) > 0) {
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                break;
            }
            received.append(buffer, static_cast<std::size_t>(got));
        }
        if (received.starts_with("HTTP/1.1 ") && received.size() >= 12) {
            answer.status = std::atoi(received.substr(9, 3).c_str());
        }
        const std::size_t end = received.find("\r\n\r\n");
        answer.body = end == std::string::npos ? std::string() : received.substr(end + 4);
    }
    ::close(fd);
    return answer;
}

// The reason a failed call's details carry ("" when none, "<ok>" when it succeeded).
std::string reasonOf(ManualScheduler& scheduler, const Future<json>& future) {
    scheduler.runUntilIdle();
    try {
        future.value();
    } catch (const cloud::CallableFailure& failure) {
        const json& details = failure.details();
        return failure.code() + "/" +
               (details.is_object() && details.contains("reason") ? details["reason"].get<std::string>() : "");
    }
    return "<ok>";
}

class PublicShareFunctionTest : public ::testing::Test {
protected:
    void open(bool onDisk, bool firstRun = true) {
        LocalCloudServerOptions options;
        options.passwordCost = ScryptParameters::cheapForTests();
        options.serveDownloads = onDisk;
        options.blobFolder = blobs.path();
        server = std::make_unique<LocalCloudServer>(onDisk ? DataFolder(dataFolder.path()) : DataFolder(""), scheduler,
                                                    clock, std::move(options));
        alice = server->connect("alice");
        bob = server->connect("bob");
        guest = server->connect("guest");
        if (firstRun) {
            aliceUid = settle(scheduler, alice->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
            bobUid = settle(scheduler, bob->auth().signUpWithEmail("bob@example.com", "secret2")).uid;
        }
    }

    void serverWrite(const std::string& path, CloudMap data) {
        server->documents().commit(Caller::server(), {cloud::WriteOperation{cloud::WriteKind::set,
                                                                            DocumentReference(path), std::move(data),
                                                                            {}, {}}});
    }

    std::string folderOf(const std::string& documentId) const {
        return "users/" + aliceUid + "/documents/" + documentId + "/";
    }

    void putObject(const std::string& path, std::string_view bytes, const std::string& contentType) {
        const std::vector<std::uint8_t> content(bytes.begin(), bytes.end());
        cloud::SettableMetadata metadata;
        metadata.contentType = contentType;
        server->blobs().put(path, server->bucket(), content, metadata, clock.now());
    }

    Future<json> create(LocalCloudClient& client, const std::string& documentId, json ttl = 30) {
        return client.functions().call(PublicShareFunction::kCreateName, {{"documentId", documentId}, {"ttlDays", ttl}});
    }

    Future<json> resolve(LocalCloudClient& client, const std::string& shareId) {
        return client.functions().call(PublicShareFunction::kGetName, {{"shareId", shareId}});
    }

    TestFolder dataFolder;
    TestFolder blobs;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    std::unique_ptr<LocalCloudServer> server;
    std::unique_ptr<LocalCloudClient> alice;
    std::unique_ptr<LocalCloudClient> bob;
    std::unique_ptr<LocalCloudClient> guest;
    std::string aliceUid;
    std::string bobUid;
};

TEST_F(PublicShareFunctionTest, OwnerCreatesALinkThatAnyoneResolvesAndEachViewCounts) {
    open(false);
    serverWrite("documents/d1", {{"userId", aliceUid},
                                 {"title", "Lease"},
                                 {"mimeType", "application/pdf"},
                                 {"imagePaths", cloud::CloudArray{folderOf("d1") + "page_0.png", 7, "elsewhere.png"}}});
    putObject(folderOf("d1") + "document.pdf", "%PDF-1", "application/pdf");
    putObject(folderOf("d1") + "page_0.png", "png", "image/png");

    const json created = settle(scheduler, create(*alice, "d1", 7));
    const std::string shareId = created.at("shareId");
    EXPECT_EQ(created.at("url"), std::string(PublicShareFunction::kLinkPrefix) + shareId);
    EXPECT_EQ(created.at("expiresAt"), cloud::formatTimestamp(cloud::CloudTimestamp::fromTimePoint(kStart + 7 * kDay)));
    const auto record = server->documents().get(Caller::server(), "public_shares/" + shareId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->data.at("documentId"), cloud::CloudValue("d1"));
    // Clients never reach the records themselves.
    EXPECT_EQ(testing::failureCode(scheduler, alice->database().get(DocumentReference("public_shares/" + shareId))),
              cloud::codes::kPermissionDenied);

    const json first = settle(scheduler, resolve(*guest, shareId));
    EXPECT_EQ(first.at("title"), "Lease");
    EXPECT_EQ(first.at("fileName"), "Lease.pdf");
    EXPECT_EQ(first.at("fileSizeBytes"), 6);
    EXPECT_EQ(first.at("mimeType"), "application/pdf");
    EXPECT_EQ(first.at("viewCount"), 1);
    ASSERT_TRUE(first.at("downloadUrl").is_string());
    EXPECT_NE(first.at("downloadUrl").get<std::string>().find("/share/" + shareId + "/"), std::string::npos);
    EXPECT_EQ(first.at("pdfUrl"), first.at("downloadUrl"));
    EXPECT_EQ(first.at("imageUrls").size(), 1u);
    EXPECT_EQ(first.at("pageCount"), 1);
    const json second = settle(scheduler, resolve(*bob, shareId));
    EXPECT_EQ(second.at("viewCount"), 2);
    // The same object keeps its address.
    EXPECT_EQ(second.at("downloadUrl"), first.at("downloadUrl"));
}

TEST_F(PublicShareFunctionTest, CreateRefusesWithTheReasonOfEachProblem) {
    open(false);
    serverWrite("documents/d1", {{"userId", aliceUid}, {"title", "Mine"}});
    serverWrite("documents/trashed", {{"userId", aliceUid}, {"isDeleted", true}});
    serverWrite("documents/noOrg", {{"userId", aliceUid}, {"metadata", CloudMap{{"orgId", "ghost"}}}});
    serverWrite("organizations/other", {{"memberUids", cloud::CloudArray{bobUid}}});
    serverWrite("documents/foreignOrg", {{"userId", aliceUid}, {"metadata", CloudMap{{"orgId", "other"}}}});
    serverWrite("organizations/strict",
                {{"memberUids", cloud::CloudArray{aliceUid}}, {"settings", CloudMap{{"allowPublicLinks", false}}}});
    serverWrite("documents/strictOrg", {{"userId", aliceUid}, {"metadata", CloudMap{{"orgId", "strict"}}}});
    serverWrite("organizations/open", {{"memberUids", cloud::CloudArray{aliceUid}}});
    serverWrite("documents/openOrg", {{"userId", aliceUid}, {"metadata", CloudMap{{"orgId", "open"}}}});

    struct Row {
        const char* name;
        LocalCloudClient* client;
        std::string documentId;
        json ttl;
        std::string expected;
    };
    const std::vector<Row> rows{
        {"signed out", guest.get(), "d1", 30, "unauthenticated/"},
        {"missing document", alice.get(), "nothing", 30, "not-found/document_not_found"},
        {"in the trash", alice.get(), "trashed", 30, "not-found/document_not_found"},
        {"not the owner", bob.get(), "d1", 30, "permission-denied/not_owner"},
        {"ttl zero", alice.get(), "d1", 0, "invalid-argument/invalid_argument"},
        {"ttl too long", alice.get(), "d1", 366, "invalid-argument/invalid_argument"},
        {"ttl as text", alice.get(), "d1", "30", "invalid-argument/invalid_argument"},
        {"bad id", alice.get(), "a/b", 30, "invalid-argument/invalid_argument"},
        {"organisation missing", alice.get(), "noOrg", 30, "failed-precondition/organization_lookup_failed"},
        {"not a member", alice.get(), "foreignOrg", 30, "permission-denied/organization_access"},
        {"links turned off", alice.get(), "strictOrg", 30, "permission-denied/policy_blocks_links"},
        {"organisation allows", alice.get(), "openOrg", 30, "<ok>"},
        {"longest ttl", alice.get(), "d1", 365, "<ok>"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(reasonOf(scheduler, create(*row.client, row.documentId, row.ttl)), row.expected) << row.name;
    }
}

TEST_F(PublicShareFunctionTest, ResolveRefusesUnknownExpiredAndVanishedShares) {
    open(false);
    serverWrite("documents/d1", {{"userId", aliceUid}, {"title", "Mine"}});
    serverWrite("documents/d2", {{"userId", aliceUid}});
    const std::string expiring = settle(scheduler, create(*alice, "d1", 1)).at("shareId");
    const std::string vanishing = settle(scheduler, create(*alice, "d2", 30)).at("shareId");
    EXPECT_EQ(settle(scheduler, resolve(*guest, vanishing)).at("title"), PublicShareFunction::kDefaultTitle);

    EXPECT_EQ(reasonOf(scheduler, resolve(*guest, "unknownShare")), "not-found/not_found");
    EXPECT_EQ(reasonOf(scheduler, guest->functions().call(PublicShareFunction::kGetName, json::object())),
              "invalid-argument/invalid_argument");
    serverWrite("documents/d2", {{"userId", aliceUid}, {"isDeleted", true}});
    EXPECT_EQ(reasonOf(scheduler, resolve(*guest, vanishing)), "not-found/document_unavailable");
    clock.set(kStart + kDay);
    EXPECT_EQ(reasonOf(scheduler, resolve(*guest, expiring)), "not-found/expired");
}

TEST_F(PublicShareFunctionTest, ShareDownloadsServeTheCurrentObjectUntilTheShareExpires) {
    open(true);
    ASSERT_FALSE(server->downloadBaseUrl().empty());
    serverWrite("documents/d1", {{"userId", aliceUid}, {"title", "Notes.txt"}});
    const std::string object = folderOf("d1") + "document.txt";
    putObject(object, "first", "text/plain");
    const std::string shareId = settle(scheduler, create(*alice, "d1", 30)).at("shareId");
    const json share = settle(scheduler, resolve(*guest, shareId));
    EXPECT_EQ(share.at("fileName"), "Notes.txt");
    EXPECT_TRUE(share.at("pdfUrl").is_null());
    const std::string url = share.at("downloadUrl");
    ASSERT_EQ(url.rfind(server->downloadBaseUrl() + "/share/" + shareId + "/", 0), 0u) << url;

    HttpAnswer answer = httpGet(url);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "first");
    // A replaced file is what the link shows from then on.
    putObject(object, "second", "text/plain");
    answer = httpGet(url);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "second");
    // Another share's id or a guessed token opens nothing.
    EXPECT_EQ(httpGet(server->downloadBaseUrl() + "/share/otherShare/" + url.substr(url.rfind('/') + 1)).status, 404);
    EXPECT_EQ(httpGet(server->downloadBaseUrl() + "/share/" + shareId + "/guessed-token").status, 404);

    clock.set(kStart + 30 * kDay);
    scheduler.advance(30 * kDay);
    EXPECT_EQ(httpGet(url).status, 410);
}

TEST_F(PublicShareFunctionTest, ExpiredDownloadsStayClosedAfterARestart) {
    open(true);
    serverWrite("documents/d1", {{"userId", aliceUid}, {"title", "Notes"}});
    putObject(folderOf("d1") + "document.pdf", "%PDF", "application/pdf");
    const std::string shareId = settle(scheduler, create(*alice, "d1", 2)).at("shareId");
    const std::string url = settle(scheduler, resolve(*guest, shareId)).at("downloadUrl");
    alice.reset();
    bob.reset();
    guest.reset();
    server.reset();

    // The server was down when the share ran out; it closes the download when it starts.
    clock.set(kStart + 3 * kDay);
    open(true, false);
    const std::string base = server->downloadBaseUrl();
    EXPECT_EQ(httpGet(base + url.substr(url.find("/share/"))).status, 410);
}

}  // namespace
}  // namespace quorvel::cloud_local
