#include "features/documents/data/public_document_share_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "core/logging/fake_wall_clock.h"
#include "shared/errors/cloud_refusals.h"

namespace quorvel::documents {
namespace {

using cloud::CloudMap;
using cloud_local::Caller;
using cloud_local::testing::settle;
using nlohmann::json;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};

// Server functions that refuse every call with one code and details, counting the calls.
class RefusingFunctions final : public cloud::CallablePort {
public:
    RefusingFunctions(Scheduler& scheduler, std::string code, json details)
        : scheduler_(scheduler), code_(std::move(code)), details_(std::move(details)) {}

    Future<json> call(const std::string& name, const json& data, Scheduler::Duration timeout) override {
        ++calls;
        lastName = name;
        lastData = data;
        lastTimeout = timeout;
        return makeFailedFuture<json>(scheduler_, cloud::CallableFailure(code_, "refused", details_));
    }

    int calls = 0;
    std::string lastName;
    json lastData;
    Scheduler::Duration lastTimeout{};

private:
    Scheduler& scheduler_;
    std::string code_;
    json details_;
};

class PublicDocumentShareServiceTest : public ::testing::Test {
protected:
    PublicDocumentShareServiceTest() : server(cloud_local::testing::openTestServer(scheduler, clock, blobs.path())) {
        alice = server->connect("alice");
        bob = server->connect("bob");
        visitor = server->connect("visitor");
        aliceUid = settle(scheduler, alice->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
        settle(scheduler, bob->auth().signUpWithEmail("bob@example.com", "secret2"));
    }

    void serverWrite(const std::string& path, CloudMap data) {
        server->documents().commit(Caller::server(),
                                   {cloud::WriteOperation{cloud::WriteKind::set, cloud::DocumentReference(path),
                                                          std::move(data), {}, {}}});
    }

    PublicDocumentShareService serviceOf(cloud_local::LocalCloudClient& client, bool blocked = false) {
        return PublicDocumentShareService(scheduler, client.functions(), [blocked] { return blocked; });
    }

    cloud_local::testing::TestFolder blobs;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    std::unique_ptr<cloud_local::LocalCloudServer> server;
    std::unique_ptr<cloud_local::LocalCloudClient> alice;
    std::unique_ptr<cloud_local::LocalCloudClient> bob;
    std::unique_ptr<cloud_local::LocalCloudClient> visitor;
    std::string aliceUid;
};

TEST_F(PublicDocumentShareServiceTest, OwnerPublishesForThirtyDaysAndASignedOutVisitorResolves) {
    serverWrite("documents/d1", {{"userId", aliceUid}, {"title", "Lease"}});
    const PublicDocumentShareResult created = settle(scheduler, serviceOf(*alice).create("d1"));
    const std::string prefix = "quorvel://public-document/";
    ASSERT_EQ(created.url.rfind(prefix, 0), 0u) << created.url;
    const std::string shareId = created.url.substr(prefix.size());
    const auto record = server->documents().get(Caller::server(), "public_shares/" + shareId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->data.at("ttlDays"), cloud::CloudValue(30));

    const PublicDocumentShare share = settle(scheduler, serviceOf(*visitor).resolve(shareId));
    EXPECT_EQ(share.title, "Lease");
    EXPECT_EQ(share.pageCount, 0);
    EXPECT_TRUE(share.imageUrls.empty());

    // Another user's document: the server's own refusal, unchanged.
    scheduler.runUntilIdle();
    const auto refused = serviceOf(*bob).create("d1");
    EXPECT_EQ(cloud_local::testing::failureCode(scheduler, refused), cloud::codes::kPermissionDenied);
}

TEST(PublicDocumentShareService, PolicyGateStopsTheCallBeforeItIsSent) {
    ManualScheduler scheduler;
    RefusingFunctions functions(scheduler, "internal", nullptr);
    PublicDocumentShareService service(scheduler, functions, [] { return true; });
    const auto blocked = service.create("d1");
    scheduler.runUntilIdle();
    EXPECT_THROW(blocked.value(), CloudFeaturesDisabled);
    EXPECT_EQ(functions.calls, 0);
}

TEST(PublicDocumentShareService, OrganisationReasonsBecomeShareLinkFailuresOthersPassUnchanged) {
    struct Row {
        const char* name;
        std::string code;
        json details;
        std::optional<ShareLinkProblem> problem;
    };
    const std::vector<Row> rows{
        {"policy", "permission-denied", {{"reason", "policy_blocks_links"}}, ShareLinkProblem::policyBlocksLinks},
        {"access", "permission-denied", {{"reason", "organization_access"}}, ShareLinkProblem::policyBlocksLinks},
        {"required", "failed-precondition", {{"reason", "organization_required"}},
         ShareLinkProblem::organizationRequired},
        {"lookup", "failed-precondition", {{"reason", "organization_lookup_failed"}},
         ShareLinkProblem::organizationLookupFailed},
        {"expired", "failed-precondition", {{"reason", "expired"}}, std::nullopt},
        {"no reason", "permission-denied", json::object(), std::nullopt},
        {"reason not text", "permission-denied", {{"reason", 3}}, std::nullopt},
        {"details not a map", "permission-denied", json::array({"policy_blocks_links"}), std::nullopt},
    };
    for (const Row& row : rows) {
        ManualScheduler scheduler;
        RefusingFunctions functions(scheduler, row.code, row.details);
        PublicDocumentShareService service(scheduler, functions, [] { return false; });
        const auto created = service.create("d1");
        scheduler.runUntilIdle();
        EXPECT_EQ(functions.lastName, "createPublicDocumentShare") << row.name;
        EXPECT_EQ(functions.lastData, (json{{"documentId", "d1"}, {"ttlDays", 30}})) << row.name;
        try {
            created.value();
            ADD_FAILURE() << row.name << ": succeeded";
        } catch (const ShareLinkFailure& failure) {
            EXPECT_EQ(std::optional<ShareLinkProblem>(failure.problem()), row.problem) << row.name;
            EXPECT_EQ(std::string(failure.what()), std::string(shareLinkProblemText(failure.problem()))) << row.name;
        } catch (const cloud::CallableFailure& failure) {
            EXPECT_EQ(row.problem, std::nullopt) << row.name;
            EXPECT_EQ(failure.code(), row.code) << row.name;
        }
    }
}

TEST(PublicDocumentShareAnswers, ReadLenientlyWhereAllowedAndStrictlyOnTypes) {
    EXPECT_EQ(PublicDocumentShareResult::fromMap({{"shareId", "s1"}}).url, "");
    EXPECT_EQ(PublicDocumentShareResult::fromMap({{"url", "quorvel://x"}, {"expiresAt", 5}}).url, "quorvel://x");
    EXPECT_THROW(PublicDocumentShareResult::fromMap({{"shareId", 7}, {"url", "u"}}), PublicDocumentShareFormatError);

    const PublicDocumentShare share = PublicDocumentShare::fromMap(
        {{"imageUrls", json::array({"a", 3, "b", nullptr})}, {"fileSizeBytes", 12.0}, {"viewCount", "ignored"}});
    EXPECT_EQ(share.title, "Quorvel document");
    EXPECT_EQ(share.imageUrls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(share.fileSizeBytes, 12);
    EXPECT_EQ(share.pageCount, 0);
    EXPECT_FALSE(share.pdfUrl);
    EXPECT_TRUE(PublicDocumentShare::fromMap({{"imageUrls", "not a list"}}).imageUrls.empty());

    struct Row {
        const char* name;
        json answer;
    };
    const std::vector<Row> wrongTypes{
        {"title", {{"title", 1}}},
        {"pdfUrl", {{"pdfUrl", true}}},
        {"downloadUrl", {{"downloadUrl", json::object()}}},
        {"fileName", {{"fileName", 2}}},
        {"fileSizeBytes", {{"fileSizeBytes", "12"}}},
        {"pageCount", {{"pageCount", "3"}}},
    };
    for (const Row& row : wrongTypes) {
        EXPECT_THROW(PublicDocumentShare::fromMap(row.answer), PublicDocumentShareFormatError) << row.name;
    }
}

TEST(ShareLinkProblemFromCallable, ReasonFirstThenCode) {
    struct Row {
        std::optional<std::string> reason;
        std::string code;
        ShareLinkProblem expected;
    };
    const std::vector<Row> rows{
        {"organization_access", "internal", ShareLinkProblem::policyBlocksLinks},
        {std::nullopt, "unauthenticated", ShareLinkProblem::signedOut},
        {"expired", "not-found", ShareLinkProblem::unavailable},
        {std::nullopt, "deadline-exceeded", ShareLinkProblem::unavailable},
        {std::nullopt, "resource-exhausted", ShareLinkProblem::rateLimited},
        {std::nullopt, "permission-denied", ShareLinkProblem::failed},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(shareLinkProblemFromCallable(row.reason, row.code), row.expected) << row.reason.value_or("-") << row.code;
    }
}

}  // namespace
}  // namespace quorvel::documents
