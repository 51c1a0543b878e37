#include "features/documents/data/document_memory_graph_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "core/async/manual_scheduler.h"
#include "core/document_keys/document_keys_unavailable.h"
#include "core/logging/fake_wall_clock.h"
#include "features/documents/domain/fake_document_content_sealer.h"
#include "shared/errors/document_decryption_failure.h"

namespace quorvel::documents {
namespace {

using cloud::CloudMap;
using cloud::CloudValue;
using cloud_local::Caller;
using cloud_local::testing::settle;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};

DocumentMemoryGraph graphWithOneEntity() {
    DocumentMemoryGraph graph;
    graph.generatedAt = kStart;
    graph.entities.push_back(DocumentMemoryEntity{.id = "d1-renewal", .type = DocumentMemoryEntityType::renewalTerm,
                                                  .label = "Renewal term detected", .sourceDocumentId = "d1",
                                                  .confidence = 0.65, .updatedAt = kStart});
    return graph;
}

TEST(DocumentMemoryGraphStoreTest, FieldsHoldTheSealedGraphAndServerTime) {
    const FakeDocumentContentSealer sealer;
    const auto fields = memoryGraphFields(graphWithOneEntity(), sealer);
    ASSERT_TRUE(fields.has_value());
    const std::string* sealed = fields->at("memoryGraph").tryAs<std::string>();
    ASSERT_NE(sealed, nullptr);
    EXPECT_EQ(*sealed, "v1." + graphWithOneEntity().toJson().dump());
    EXPECT_EQ(fields->at("memoryGraphUpdatedAt"), cloud::FieldValue::serverTimestamp());
}

TEST(DocumentMemoryGraphStoreTest, NothingIsStoredWithoutContentAndNothingInTheClear) {
    const FakeDocumentContentSealer sealer(false);
    DocumentMemoryGraph permissionsOnly;
    permissionsOnly.permissions.push_back(DocumentMemoryGraphPermission{"d1", "u1"});
    EXPECT_EQ(memoryGraphFields(permissionsOnly, sealer), std::nullopt);
    EXPECT_THROW(memoryGraphFields(graphWithOneEntity(), sealer), DocumentKeysUnavailable);
}

TEST(DocumentMemoryGraphStoreTest, OpensStoredValues) {
    FakeDocumentContentSealer sealer;
    const std::string json = graphWithOneEntity().toJson().dump();
    const CloudValue sealed("v1." + json);
    EXPECT_EQ(openStoredMemoryGraph(&sealed, sealer), graphWithOneEntity());

    // A graph written before sealing is read as it is.
    const CloudValue unsealedMap = cloud::fromPlainJson(nlohmann::json::parse(json));
    EXPECT_EQ(openStoredMemoryGraph(&unsealedMap, sealer), graphWithOneEntity());

    const CloudValue null;
    const CloudValue number(5);
    const CloudValue sealedList("v1.[1,2]");
    const CloudValue permissionsOnly("v1." + nlohmann::json::parse(R"({"permissions":[{"userId":"u"}]})").dump());
    for (const CloudValue* absent : {static_cast<const CloudValue*>(nullptr), &null, &number, &sealedList,
                                     &permissionsOnly}) {
        EXPECT_EQ(openStoredMemoryGraph(absent, sealer), std::nullopt);
    }

    const CloudValue unopenable(FakeDocumentContentSealer::unopenable());
    EXPECT_THROW(openStoredMemoryGraph(&unopenable, sealer), DocumentDecryptionFailure);
    sealer.setKeyLoaded(false);
    try {
        openStoredMemoryGraph(&sealed, sealer);
        ADD_FAILURE() << "a sealed graph opened without a key";
    } catch (const DocumentDecryptionFailure& failure) {
        EXPECT_EQ(failure.message(), "a sealed block was found but no document key is loaded");
    }
}

TEST(DocumentMemoryGraphStoreTest, WritesAndReadsThroughTheOwnersRecord) {
    cloud_local::testing::TestFolder blobs;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    cloud_local::LocalCloudServerOptions options;
    options.passwordCost = cloud_local::ScryptParameters::cheapForTests();
    options.serveDownloads = false;
    options.blobFolder = blobs.path();
    cloud_local::LocalCloudServer server(cloud_local::DataFolder(""), scheduler, clock, std::move(options));
    auto alice = server.connect("alice");
    const std::string aliceUid = settle(scheduler, alice->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
    server.documents().commit(Caller::server(),
                              {cloud::WriteOperation{cloud::WriteKind::set, cloud::DocumentReference("documents/d1"),
                                                     CloudMap{{"userId", aliceUid}, {"title", "Lease"}}, {}, {}}});
    const FakeDocumentContentSealer sealer;

    EXPECT_EQ(settle(scheduler, readDocumentMemoryGraph(alice->database(), sealer, "d1")), std::nullopt);
    EXPECT_FALSE(settle(scheduler, writeDocumentMemoryGraph(scheduler, alice->database(), sealer, "d1",
                                                            DocumentMemoryGraph{})));
    EXPECT_TRUE(settle(scheduler, writeDocumentMemoryGraph(scheduler, alice->database(), sealer, "d1",
                                                           graphWithOneEntity())));

    const auto stored = server.documents().get(Caller::server(), "documents/d1");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->data.at("title"), CloudValue("Lease"));
    const std::string* sealed = stored->data.at("memoryGraph").tryAs<std::string>();
    ASSERT_NE(sealed, nullptr);
    EXPECT_TRUE(sealed->starts_with("v1."));
    EXPECT_TRUE(stored->data.contains("memoryGraphUpdatedAt"));
    EXPECT_EQ(settle(scheduler, readDocumentMemoryGraph(alice->database(), sealer, "d1")), graphWithOneEntity());
}

}  // namespace
}  // namespace quorvel::documents
