#include "features/documents/data/document_repository.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/document_keys/document_keys_unavailable.h"
#include "features/documents/data/document_repository_updates_test_support.h"
#include "features/documents/data/document_version.h"
#include "features/documents/data/document_version_history.h"
#include "features/documents/data/offline_file_io.h"

namespace quorvel::documents {
namespace {

using ::testing::HasSubstr;
using versions_testing::bytesOf;

class ReplacePdfTest : public updates_testing::UpdatesTest {
protected:
    std::string objectPath(const std::string& id) const {
        return "users/" + world.aliceUid + "/documents/" + id + "/document.pdf";
    }

    // A record of alice's whose file is stored in her library, at version 3, with earlier text.
    // Without its download server the embedded backend gives addresses without a host; the
    // record holds one as the download server would serve it.
    void putStoredPdf(const std::string& id, const std::function<void(Document&)>& change = {}) {
        await(world.alice.client->storage()
                  .putBytes(objectPath(id), bytesOf("%PDF old"), cloud::SettableMetadata{"application/pdf", {}})
                  .result());
        const std::string address =
            "http://127.0.0.1:9199" + await(world.alice.client->storage().downloadUrl(objectPath(id)));
        putDocument(id, [&](Document& d) {
            d.pdfPath = address;
            d.storagePath = objectPath(id);
            d.version = 3;
            d.rawText = "old text";
            d.aiSummary = "old summary";
            d.mimeType = "application/pdf";
            d.metadata = DocumentMap{{"orgId", "org-3"}};
            if (change) {
                change(d);
            }
        });
    }

    RepositoryResult<Document> replace(const std::string& id, std::optional<std::string> text = "new text",
                                       std::string_view bytes = "%PDF redacted") {
        return await(alice.repository->replacePdfFile(bytesOf(bytes), "Permanent redaction", id, std::move(text)));
    }
};

TEST_F(ReplacePdfTest, TheFileIsOverwrittenInPlaceAndTheRecordRebuilt) {
    putStoredPdf("d1");
    for (const std::int64_t number : {1, 2, 3, 5, 7}) {
        world.putServerRecord("documents/d1/versions/v" + std::to_string(number),
                              cloud::CloudMap{{"documentId", "d1"},
                                              {"versionNumber", number},
                                              {"savedBy", world.aliceUid},
                                              {"savedAt", cloud::CloudTimestamp::fromTimePoint(world.clock.now())}});
    }

    const auto result = replace("d1");
    ASSERT_TRUE(result.ok()) << result.failure();
    const Document& replaced = result.value();
    EXPECT_EQ(replaced.version, 3);
    EXPECT_EQ(replaced.rawText, "new text");
    EXPECT_FALSE(replaced.aiSummary.has_value());
    EXPECT_EQ(replaced.fileSize, 13);
    EXPECT_EQ(replaced.integrityHash, sha256Hex(bytesOf("%PDF redacted")));
    EXPECT_EQ(replaced.metadata->at("fileReplacedReason"), "Permanent redaction");
    EXPECT_EQ(replaced.metadata->at("memoryVersion"), 1);
    EXPECT_TRUE(replaced.metadata->contains("quorvelMemory"));
    EXPECT_TRUE(replaced.extractedData->contains("quorvelMemory"));
    EXPECT_EQ(replaced.metadata->at("orgId"), "org-3");

    EXPECT_EQ(alice.storage.uploads, std::vector<std::string>{objectPath("d1")});
    EXPECT_EQ(await(world.alice.client->storage().getBytes(objectPath("d1"), 100)), bytesOf("%PDF redacted"));

    const auto record = serverRecord("d1");
    EXPECT_EQ(record.at("version"), cloud::CloudValue(3));
    EXPECT_EQ(record.at("fileSize"), cloud::CloudValue(13));
    EXPECT_EQ(world.sealer.open(record.at("rawText").as<std::string>()), "new text");
    EXPECT_EQ(record.at("aiSummary"), cloud::CloudValue(nullptr));
    EXPECT_EQ(record.at("textSealed"), cloud::CloudValue(true));
    EXPECT_FALSE(record.contains("memoryGraph"));
    const auto& metadata = record.at("metadata").as<cloud::CloudMap>();
    EXPECT_TRUE(world.sealer.isSealed(metadata.at("quorvelMemory").as<std::string>()));
    EXPECT_EQ(metadata.at("fileReplacedReason"), cloud::CloudValue("Permanent redaction"));
    EXPECT_EQ(record.at("pdfPath"), cloud::CloudValue(*replaced.pdfPath));

    const auto history = await(alice.repository->versionHistory().getVersions("d1"));
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front().versionNumber, 8);
    EXPECT_EQ(history.front().changeDescription, "Permanent redaction");
    EXPECT_EQ(history.front().fileUrl, replaced.pdfPath);

    const auto events = eventsFor("d1");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("details"),
              cloud::CloudValue(cloud::CloudMap{{"field", "file"}, {"change", "Permanent redaction"}}));
    EXPECT_EQ(alice.searchIndexed.size(), 1u);
}

TEST_F(ReplacePdfTest, WithoutTextTheTextFieldsAreCleared) {
    putStoredPdf("d1");
    const auto result = replace("d1", std::nullopt);
    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_FALSE(result.value().rawText.has_value());
    const auto record = serverRecord("d1");
    EXPECT_EQ(record.at("rawText"), cloud::CloudValue(nullptr));
    EXPECT_EQ(record.at("aiExplanation"), cloud::CloudValue(nullptr));
}

TEST_F(ReplacePdfTest, RefusalsComeBeforeAnyUpload) {
    putStoredPdf("trashed", [](Document& d) { d.isDeleted = true; });
    putStoredPdf("held", [](Document& d) { d.metadata = DocumentMap{{"legalHold", true}}; });
    putStoredPdf("archived", [](Document& d) { d.metadata = DocumentMap{{"immutableArchive", true}}; });
    putStoredPdf("checkedOut");
    world.putServerRecord("documents/checkedOut", [&] {
        cloud::CloudMap data = serverRecord("checkedOut");
        data["checkedOutBy"] = world.bobUid;
        return data;
    }());
    putStoredPdf("outside", [](Document& d) { d.pdfPath = "https://example.com/elsewhere/document.pdf"; });
    putDocument("bobs", {}, world.bobUid);
    shareWithAlice("bobs", "editor");
    struct Case {
        const char* id;
        std::string_view message;
    };
    for (const Case& c : {Case{"trashed", DocumentRepository::kInTrash}, Case{"held", DocumentRepository::kLegalHold},
                          Case{"archived", DocumentRepository::kImmutableArchive},
                          Case{"checkedOut", DocumentRepository::kCheckedOutElsewhere},
                          Case{"outside", DocumentRepository::kFileNotInLibrary},
                          Case{"bobs", DocumentRepository::kOnlyOwnDocuments},
                          Case{"missing", DocumentRepository::kNoLongerExists}}) {
        const auto result = replace(c.id);
        ASSERT_FALSE(result.ok()) << c.id;
        if (std::string_view(c.id) == "missing") {
            // The server refuses reads of records that do not exist: a friendly message.
            EXPECT_FALSE(result.failure().empty()) << c.id;
        } else {
            EXPECT_EQ(result.failure(), c.message) << c.id;
        }
    }
    EXPECT_TRUE(alice.storage.uploads.empty());
}

TEST_F(ReplacePdfTest, WithoutATextKeyNothingIsUploaded) {
    putStoredPdf("d1");
    world.sealer.setKeyLoaded(false);
    EXPECT_THROW((void)replace("d1"), DocumentKeysUnavailable);
    world.sealer.setKeyLoaded(true);
    EXPECT_TRUE(alice.storage.uploads.empty());
}

TEST_F(ReplacePdfTest, ARecordUpdateFailingAfterTheUploadSaysTheFileIsReplaced) {
    putStoredPdf("d1");
    alice.database.failUpdates = true;
    const auto result = replace("d1");
    ASSERT_FALSE(result.ok());
    EXPECT_THAT(result.failure(), HasSubstr("The new file replaced your library's storage"));
    EXPECT_EQ(alice.storage.uploads.size(), 1u);
}

TEST_F(ReplacePdfTest, ALocalOnlyDocumentIsChangedOnTheDevice) {
    Document local = world.record("local1", world.aliceUid);
    local.status = DocumentStatus::localOnly;
    local.pdfPath = world.alice.localFile("local1.pdf");
    ASSERT_TRUE(await(world.alice.cache->cacheDocument(local)));

    const auto result = replace("local1", "device text", "%PDF form");
    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(result.value().rawText, "device text");
    EXPECT_EQ(result.value().metadata->at("fileReplacedReason"), "Permanent redaction");
    EXPECT_FALSE(result.value().metadata->contains("quorvelMemory"));
    EXPECT_TRUE(alice.storage.uploads.empty());
    const auto cached = await(world.alice.cache->getCachedDocument("local1"));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->integrityHash, sha256Hex(bytesOf("%PDF form")));
    EXPECT_TRUE(serverRecord("local1").empty());
}

}  // namespace
}  // namespace quorvel::documents
