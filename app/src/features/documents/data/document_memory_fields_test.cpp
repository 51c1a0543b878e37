#include "features/documents/data/document_memory_fields.h"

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
#include "features/documents/data/document_memory_service.h"
#include "features/documents/domain/fake_document_content_sealer.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono;
using cloud::DocumentReference;
using cloud_local::testing::settle;

const WallClock::TimePoint kNow = time_point_cast<microseconds>(sys_days(2025y / June / 1) + 12h);
const std::string kText = "Invoice no. inv-acme-x from ACME, amount due $1,250.00, due 07/15/2025. billing@acme.com";

class DocumentMemoryFieldsTest : public ::testing::Test {
protected:
    DocumentMemoryFieldsTest() {
        server = cloud_local::testing::openTestServer(scheduler, clock, blobs.path());
        client = server->connect("alice");
        uid = settle(scheduler, client->auth().signUpWithEmail("alice@example.com", "secret1")).uid;
    }

    // A document as creation builds it: the memory in its metadata and its index in the
    // extracted data.
    Document documentWithMemory(const DocumentMemoryRecord& record) const {
        Document document;
        document.id = "d1";
        document.userId = uid;
        document.title = "Scan";
        document.createdAt = kNow;
        document.rawText = kText;
        document.metadata = withMemoryMetadata(DocumentMap{{"source", "scanner"}}, record, zone);
        document.extractedData = withMemoryIndex(DocumentMap{{"vendor", "ACME"}}, record, zone);
        return document;
    }

    cloud_local::testing::TestFolder blobs;
    ManualScheduler scheduler;
    FakeWallClock clock{kNow};
    FixedOffsetTimeZone zone{0s};
    DocumentMemoryService service{clock, zone};
    FakeDocumentContentSealer sealer;
    std::unique_ptr<cloud_local::LocalCloudServer> server;
    std::unique_ptr<cloud_local::LocalCloudClient> client;
    std::string uid;
};

TEST_F(DocumentMemoryFieldsTest, TheMemoryKeysJoinTheOtherEntries) {
    const DocumentMemoryRecord record = service.buildMemory(DocumentType::other, 10, "application/pdf", kText, "Scan");
    const Document document = documentWithMemory(record);

    const DocumentMap& metadata = *document.metadata;
    EXPECT_EQ(metadata.at("source"), "scanner");
    EXPECT_EQ(metadata.at("quorvelMemory"), nlohmann::json(record.toJson(zone)));
    EXPECT_EQ(metadata.at("memoryVersion"), 1);
    EXPECT_EQ(metadata.at("memoryGeneratedAt"), "2025-06-01T12:00:00.000");

    const nlohmann::json& index = document.extractedData->at("quorvelMemory");
    EXPECT_EQ(document.extractedData->at("vendor"), "ACME");
    EXPECT_EQ(index.size(), 4u);
    EXPECT_EQ(index.at("entities").at("documentNumbers"), nlohmann::json::array({"INV-ACME-X"}));
    EXPECT_EQ(index.at("amounts").at(0).at("value"), 1250.0);
    EXPECT_EQ(index.at("dates").at(0).at("kind"), "due");
    EXPECT_EQ(index.at("signals").at("fileSize"), 10);
}

TEST_F(DocumentMemoryFieldsTest, TheMemoryIsStoredSealedAndReadBackWhole) {
    const DocumentMemoryRecord record = service.buildMemory(DocumentType::other, std::nullopt, std::nullopt, kText, "Scan");
    const Document document = documentWithMemory(record);
    const DocumentReference reference("documents/d1");
    settle(scheduler, client->database().set(reference, document.toFirestore(sealer)));

    const cloud::CloudDocumentSnapshot stored = settle(scheduler, client->database().get(reference));
    ASSERT_TRUE(stored.exists);
    for (const char* field : {"metadata", "extractedData"}) {
        SCOPED_TRACE(field);
        const cloud::CloudValue* memory = stored.field(cloud::FieldPath({field, "quorvelMemory"}));
        ASSERT_NE(memory, nullptr);
        const auto* sealedText = memory->tryAs<std::string>();
        ASSERT_NE(sealedText, nullptr);
        EXPECT_TRUE(sealedText->starts_with("v1."));
    }
    EXPECT_EQ(*stored.field(cloud::FieldPath({"metadata", "source"})), cloud::CloudValue("scanner"));

    const Document read = Document::fromFirestore(stored, sealer, kNow);
    EXPECT_EQ(read.metadata, document.metadata);
    EXPECT_EQ(read.extractedData, document.extractedData);

    // Read as a collaborator the sealed memory is dropped, the rest stays.
    const Document shared = Document::fromSharedFirestore(stored, sealer, kNow);
    EXPECT_FALSE(shared.metadata->contains("quorvelMemory"));
    EXPECT_EQ(shared.metadata->at("memoryVersion"), 1);
    EXPECT_FALSE(shared.extractedData->contains("quorvelMemory"));
}

TEST_F(DocumentMemoryFieldsTest, WithoutADocumentKeyTheMemoryIsNotWrittenInTheClear) {
    const DocumentMemoryRecord record = service.buildMemory(DocumentType::other, std::nullopt, std::nullopt, kText, "Scan");
    sealer.setKeyLoaded(false);
    EXPECT_THROW((void)documentWithMemory(record).toFirestore(sealer), DocumentKeysUnavailable);
    EXPECT_THROW((void)sealedMemoryUpdates(record, sealer, zone), DocumentKeysUnavailable);
}

TEST_F(DocumentMemoryFieldsTest, ARebuiltMemoryReplacesTheStoredOneSealed) {
    const DocumentMemoryRecord first = service.buildMemory(DocumentType::other, std::nullopt, std::nullopt, kText, "Scan");
    const DocumentReference reference("documents/d1");
    settle(scheduler, client->database().set(reference, documentWithMemory(first).toFirestore(sealer)));

    clock.set(kNow + 1h);
    const DocumentMemoryRecord rebuilt =
        service.buildMemory(DocumentType::invoice, 2048, "application/pdf", "paid in full, receipt attached", "Scan");
    const cloud::FieldUpdates updates = sealedMemoryUpdates(rebuilt, sealer, zone);
    ASSERT_EQ(updates.size(), 4u);
    EXPECT_EQ(updates[0].first, cloud::FieldPath({"metadata", "quorvelMemory"}));
    EXPECT_EQ(updates[3].first, cloud::FieldPath({"extractedData", "quorvelMemory"}));
    // The sealed text keeps the record's key order.
    EXPECT_EQ(updates[0].second, cloud::CloudValue("v1." + rebuilt.toJson(zone).dump()));
    settle(scheduler, client->database().update(reference, updates));

    const Document read = Document::fromFirestore(settle(scheduler, client->database().get(reference)), sealer, kNow);
    EXPECT_EQ(read.metadata->at("quorvelMemory"), nlohmann::json(rebuilt.toJson(zone)));
    EXPECT_EQ(read.metadata->at("memoryGeneratedAt"), "2025-06-01T13:00:00.000");
    EXPECT_EQ(read.metadata->at("memoryVersion"), 1);
    EXPECT_EQ(read.metadata->at("source"), "scanner");
    EXPECT_EQ(read.extractedData->at("quorvelMemory"), nlohmann::json(rebuilt.indexJson(zone)));
}

}  // namespace
}  // namespace quorvel::documents
