#include "features/documents/data/document_repository.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/documents/data/document_repository_versions_test_support.h"
#include "features/documents/data/document_version.h"
#include "features/documents/data/document_version_history.h"
#include "features/documents/data/offline_file_io.h"

namespace quorvel::documents {
namespace {

using repository_testing::RepositoryWorld;
using repository_testing::settle;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using versions_testing::bytesOf;
using versions_testing::VersionsDevice;

class DocumentVersionsTest : public ::testing::Test {
protected:
    DocumentVersionsTest() : alice(world, world.alice), bob(world, world.bob) {}

    template <class T>
    T await(Future<T> future) {
        return settle(world.scheduler, future);
    }

    // A record of alice's at `version`.
    void putDocument(const std::string& id, std::int64_t version, std::function<void(Document&)> change = {}) {
        Document document = world.record(id, world.aliceUid);
        document.version = version;
        if (change) {
            change(document);
        }
        world.putRecords({document});
    }

    cloud::CloudDocumentSnapshot serverRecord(const std::string& path) {
        return await(world.alice.client->database().get(cloud::DocumentReference(path), cloud::GetSource::server));
    }

    std::vector<DocumentVersion> history(const std::string& id) {
        return await(alice.repository->versionHistory().getVersions(id));
    }

    // Every object below the document's versions folder.
    std::vector<std::string> versionObjects(const std::string& id) {
        std::vector<std::string> objects;
        const std::string folder = "users/" + world.aliceUid + "/documents/" + id + "/versions";
        const cloud::ListResult top = await(world.alice.client->storage().list(folder, {}));
        for (const std::string& prefix : top.prefixes) {
            const cloud::ListResult inner = await(world.alice.client->storage().list(prefix, {}));
            objects.insert(objects.end(), inner.items.begin(), inner.items.end());
        }
        return objects;
    }

    RepositoryResult<Document> save(VersionsDevice& device, const std::string& id, std::int64_t expected,
                                    std::string_view content = "%PDF new", std::string fileName = "Report.PDF",
                                    DocumentRepository::VersionSaveOptions options = {}) {
        return await(device.repository->saveDocumentVersion(bytesOf(content), "Edited", id, expected,
                                                            std::move(fileName), std::move(options)));
    }

    RepositoryWorld world;
    VersionsDevice alice;
    VersionsDevice bob;
};

TEST_F(DocumentVersionsTest, ASaveWritesTheNextVersionItsObjectAndItsChainLink) {
    putDocument("d1", 3);

    const auto saved = save(alice, "d1", 3, "%PDF v4", "Report.PDF");
    ASSERT_TRUE(saved.ok()) << saved.failure();
    EXPECT_EQ(saved.value().version, 4);
    const std::string objectPath = saved.value().storagePath.value();
    EXPECT_THAT(objectPath, StartsWith("users/" + world.aliceUid + "/documents/d1/versions/v4"));
    EXPECT_THAT(objectPath, ::testing::EndsWith("/document.pdf"));
    EXPECT_EQ(saved.value().fileSize, 7);
    EXPECT_EQ(saved.value().metadata->at("fileReplacedReason"), "Edited");
    EXPECT_EQ(await(world.alice.client->storage().getBytes(objectPath, 100)), bytesOf("%PDF v4"));

    const auto record = serverRecord("documents/d1");
    EXPECT_EQ(record.field(cloud::FieldPath({"version"}))->as<std::int64_t>(), 4);
    EXPECT_EQ(record.field(cloud::FieldPath({"storagePath"}))->as<std::string>(), objectPath);
    const auto entry = serverRecord("documents/d1/versions/v4");
    ASSERT_TRUE(entry.exists);
    const std::string hash = sha256Hex(bytesOf("%PDF v4"));
    EXPECT_EQ(entry.field(cloud::FieldPath({"contentSha256"}))->as<std::string>(), hash);
    EXPECT_EQ(entry.field(cloud::FieldPath({"prevChainHash"}))->as<std::string>(), "");
    const std::string firstLink = version_chain::linkHash(hash, "d1", "", world.aliceUid, 4);
    EXPECT_EQ(entry.field(cloud::FieldPath({"chainHash"}))->as<std::string>(), firstLink);
    EXPECT_EQ(record.field(cloud::FieldPath({"integrityChainHead"}))->as<std::string>(), firstLink);

    // A name without a dot gives an object without an extension; the chain goes on.
    const auto next = save(alice, "d1", 4, "plain bytes", "notes");
    ASSERT_TRUE(next.ok()) << next.failure();
    EXPECT_THAT(next.value().storagePath.value(), ::testing::EndsWith("/document"));
    const auto second = serverRecord("documents/d1/versions/v5");
    EXPECT_EQ(second.field(cloud::FieldPath({"prevChainHash"}))->as<std::string>(), firstLink);
    EXPECT_EQ(history("d1").size(), 2u);
}

TEST_F(DocumentVersionsTest, AStaleExpectedVersionConflictsBeforeAnyUpload) {
    putDocument("d1", 4);
    try {
        (void)save(alice, "d1", 3);
        FAIL() << "no conflict raised";
    } catch (const DocumentVersionConflict& conflict) {
        EXPECT_EQ(conflict.expectedVersion(), 3);
        EXPECT_EQ(conflict.foundVersion(), 4);
        EXPECT_STREQ(conflict.what(), "DocumentVersionConflict(d1: expected v3, found v4)");
    }
    EXPECT_TRUE(alice.storage.uploads.empty());
}

TEST_F(DocumentVersionsTest, AConflictInTheTransactionRemovesTheUploadedObjects) {
    putDocument("d1", 3);
    alice.database.beforeTransaction = [this] {
        Document moved = world.record("d1", world.aliceUid);
        moved.version = 4;
        world.putRecords({moved});
    };
    DocumentRepository::VersionSaveOptions options;
    options.previewPdf = bytesOf("%PDF preview");
    EXPECT_THROW((void)save(alice, "d1", 3, "{\"design\":{}}", "Poster.qvdesign", options), DocumentVersionConflict);
    EXPECT_EQ(alice.storage.uploads.size(), 2u) << "the file and its preview were uploaded first";
    EXPECT_TRUE(versionObjects("d1").empty());
    EXPECT_FALSE(serverRecord("documents/d1/versions/v4").exists);
}

TEST_F(DocumentVersionsTest, RefusalsComeBeforeAnyUpload) {
    struct Case {
        const char* name;
        std::function<void(Document&)> change;
        std::string_view message;
    };
    const std::vector<Case> cases = {
        {"trashed", [](Document& d) { d.isDeleted = true; }, DocumentRepository::kInTrash},
        {"legal hold", [](Document& d) { d.metadata = DocumentMap{{"legalHold", true}}; },
         DocumentRepository::kLegalHold},
        {"immutable archive", [](Document& d) { d.metadata = DocumentMap{{"immutableArchive", true}}; },
         DocumentRepository::kImmutableArchive},
    };
    for (const Case& c : cases) {
        putDocument("d1", 1, c.change);
        const auto result = save(alice, "d1", 1);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.failure(), c.message) << c.name;
    }
    putDocument("d2", 1);
    world.putServerRecord("documents/d2", [&] {
        Document document = world.record("d2", world.aliceUid);
        document.version = 1;
        cloud::CloudMap data = document.toFirestore(world.sealer);
        data["checkedOutBy"] = world.bobUid;
        return data;
    }());
    EXPECT_EQ(save(alice, "d2", 1).failure(), DocumentRepository::kCheckedOutElsewhere);
    EXPECT_EQ(await(alice.repository->saveDocumentVersion({}, "Edited", "d2", 1, "a.pdf")).failure(),
              DocumentRepository::kNothingToSave);
    alice.cloudBlocked = true;
    EXPECT_THAT(save(alice, "d2", 1).failure(), HasSubstr("Your organization allows only on-device work"));
    EXPECT_TRUE(alice.storage.uploads.empty());
}

TEST_F(DocumentVersionsTest, AViewerCannotSaveAndNothingIsUploaded) {
    putDocument("lease", 2);
    world.putServerRecord("shares/s1", cloud::CloudMap{{"ownerUserId", world.aliceUid},
                                                       {"sharedWithEmail", "bob@example.com"},
                                                       {"documentId", "lease"},
                                                       {"status", "active"},
                                                       {"permission", "view"}});
    // Opening the shared document records bob's grant, as the viewer does before an edit.
    ASSERT_TRUE(await(world.bob.repository->getDocument("lease")).ok());
    const auto result = save(bob, "lease", 2);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), DocumentRepository::kViewOnly);
    EXPECT_TRUE(bob.storage.uploads.empty());
}

TEST_F(DocumentVersionsTest, AnOwnersSaveWithTextSealsItAndSyncsSearch) {
    putDocument("d1", 0, [](Document& d) { d.aiSummary = "old summary"; });
    DocumentRepository::VersionSaveOptions options;
    options.plainText = "Quarterly figures";
    const auto saved = save(alice, "d1", 0, "%PDF text", "r.pdf", options);
    ASSERT_TRUE(saved.ok()) << saved.failure();
    EXPECT_EQ(saved.value().rawText, "Quarterly figures");
    EXPECT_FALSE(saved.value().aiSummary.has_value());

    const auto record = serverRecord("documents/d1");
    const std::string sealed = record.field(cloud::FieldPath({"rawText"}))->as<std::string>();
    EXPECT_TRUE(world.sealer.isSealed(sealed));
    EXPECT_EQ(world.sealer.open(sealed), "Quarterly figures");
    EXPECT_FALSE(record.field(cloud::FieldPath({"textNeedsReindex"}))->as<bool>());
    EXPECT_TRUE(record.field(cloud::FieldPath({"aiSummary"}))->isNull());
    ASSERT_EQ(alice.searchIndexed.size(), 1u);
    EXPECT_EQ(alice.searchIndexed[0].rawText, "Quarterly figures");
    EXPECT_THAT(alice.embedded, ::testing::ElementsAre("d1"));

    // Without a key the text cannot be sealed: the save is refused and its object removed.
    putDocument("d2", 0);
    world.sealer.setKeyLoaded(false);
    EXPECT_THROW((void)save(alice, "d2", 0, "%PDF x", "r.pdf", options), DocumentKeysUnavailable);
    world.sealer.setKeyLoaded(true);
    EXPECT_EQ(alice.storage.uploads.size(), 2u);
    EXPECT_TRUE(versionObjects("d2").empty());
}

TEST_F(DocumentVersionsTest, TheHistoryKeepsTheNewest25) {
    putDocument("d1", 25);
    for (int number = 1; number <= 25; ++number) {
        DocumentVersion version;
        version.documentId = "d1";
        version.versionNumber = number;
        version.savedAt = repository_testing::kTestNow;
        version.savedBy = world.aliceUid;
        world.putServerRecord("documents/d1/versions/v" + std::to_string(number), version.toMap());
    }
    ASSERT_TRUE(save(alice, "d1", 25).ok());
    const auto kept = history("d1");
    ASSERT_EQ(kept.size(), 25u);
    EXPECT_EQ(kept.front().versionNumber, 26);
    EXPECT_EQ(kept.back().versionNumber, 2) << "the lowest number is deleted";
}

TEST_F(DocumentVersionsTest, ALongHistoryIsPrunedInBatchesTheDatabaseAccepts) {
    putDocument("d1", 530);
    std::vector<cloud::WriteOperation> writes;
    for (int number = 1; number <= 530; ++number) {
        DocumentVersion version;
        version.documentId = "d1";
        version.versionNumber = number;
        version.savedBy = world.aliceUid;
        writes.push_back(cloud::WriteOperation{cloud::WriteKind::set,
                                               cloud::DocumentReference("documents/d1/versions/v" + std::to_string(number)),
                                               version.toMap(),
                                               {},
                                               {}});
    }
    const auto half = writes.begin() + 265;
    world.server.documents().commit(cloud_local::Caller::server(), {writes.begin(), half});
    world.server.documents().commit(cloud_local::Caller::server(), {half, writes.end()});
    world.scheduler.runUntilIdle();

    await(alice.repository->versionHistory().pruneOldVersions("d1"));
    EXPECT_EQ(alice.database.commits, 2) << "505 deletions need two batches";
    const auto kept = history("d1");
    ASSERT_EQ(kept.size(), 25u);
    EXPECT_EQ(kept.back().versionNumber, 506);
}

TEST_F(DocumentVersionsTest, ReadingAndRestoringAnOldVersion) {
    putDocument("d1", 0);
    ASSERT_TRUE(save(alice, "d1", 0, "first").ok());
    ASSERT_TRUE(save(alice, "d1", 1, "second").ok());

    const auto read = await(alice.repository->readVersionBytes("d1", 1));
    ASSERT_TRUE(read.ok()) << read.failure();
    EXPECT_EQ(read.value().bytes, bytesOf("first"));
    EXPECT_EQ(read.value().fileName, "document.pdf");
    EXPECT_EQ(alice.storage.downloadCaps.back(), 5 + DocumentRepository::kVersionDownloadSlack);

    const auto restored = await(alice.repository->restoreDocumentVersion("d1", 2, 1));
    ASSERT_TRUE(restored.ok()) << restored.failure();
    EXPECT_EQ(restored.value().version, 3);
    const auto entry = serverRecord("documents/d1/versions/v3");
    EXPECT_EQ(entry.field(cloud::FieldPath({"changeDescription"}))->as<std::string>(), "Restored version 1");
    EXPECT_EQ(await(world.alice.client->storage().getBytes(restored.value().storagePath.value(), 100)),
              bytesOf("first"));
    EXPECT_THROW((void)await(alice.repository->restoreDocumentVersion("d1", 2, 1)), DocumentVersionConflict);

    const auto latest = await(alice.repository->latestVersionInfo("d1"));
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->version, 3);
    EXPECT_FALSE(await(alice.repository->latestVersionInfo("missing")).has_value());

    EXPECT_EQ(await(alice.repository->readVersionBytes("d1", 9)).failure(), DocumentRepository::kVersionNotInHistory);
}

TEST_F(DocumentVersionsTest, RestoringADesignBringsItsPreviewAlong) {
    putDocument("poster", 0);
    DocumentRepository::VersionSaveOptions options;
    options.previewPdf = bytesOf("%PDF preview one");
    ASSERT_TRUE(save(alice, "poster", 0, "{\"design\":1}", "Poster.qvdesign", options).ok());
    ASSERT_TRUE(save(alice, "poster", 1, "{\"design\":2}", "Poster.qvdesign").ok());

    const auto restored = await(alice.repository->restoreDocumentVersion("poster", 2, 1));
    ASSERT_TRUE(restored.ok()) << restored.failure();
    const std::string objectPath = restored.value().storagePath.value();
    EXPECT_THAT(objectPath, ::testing::EndsWith("/document.qvdesign"));
    const std::string previewPath = objectPath.substr(0, objectPath.rfind('/') + 1) + "preview.pdf";
    EXPECT_EQ(await(world.alice.client->storage().getBytes(previewPath, 100)), bytesOf("%PDF preview one"));

    // Version 2 has no preview: it is restored without one, and the miss is only logged.
    ASSERT_TRUE(await(alice.repository->restoreDocumentVersion("poster", 3, 2)).ok());
}

TEST_F(DocumentVersionsTest, WithoutStorageASaveFailsAsUnavailable) {
    putDocument("d1", 0);
    DocumentRepository offline(DocumentRepositoryServices{
        world.scheduler, world.clock, world.alice.database, world.alice.client->auth(), world.sealer,
        *world.alice.cache, world.alice.connectivity, world.alice.audit, world.alice.collaborators,
        world.alice.log.logger});
    DocumentRepository::CreationServices creation;
    creation.cloudFeaturesBlocked = [] { return false; };
    offline.setCreationServices(std::move(creation));
    const auto result = await(offline.saveDocumentVersion(bytesOf("x"), "Edited", "d1", 0, "a.pdf"));
    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(result.failure().empty());
    EXPECT_EQ(serverRecord("documents/d1").field(cloud::FieldPath({"version"}))->as<std::int64_t>(), 0);
}

TEST_F(DocumentVersionsTest, VersionsWithoutAFileOfTheirOwnCannotBeRestored) {
    putDocument("d1", 1);
    const std::string mainFile = "users/" + world.aliceUid + "/documents/d1/document.pdf";
    (void)await(alice.repository->versionHistory().saveVersion("PDF replaced", "d1", 0, mainFile, 1));
    EXPECT_EQ(await(alice.repository->restoreDocumentVersion("d1", 1, 1)).failure(),
              DocumentRepository::kVersionWithoutFile);
}

TEST_F(DocumentVersionsTest, AVersionOfUnknownSizeIsReadWithTheLargeCap) {
    putDocument("d1", 0);
    const auto saved = save(alice, "d1", 0, "content");
    ASSERT_TRUE(saved.ok());
    world.putServerRecord("documents/d1/versions/v1", [&] {
        auto entry = serverRecord("documents/d1/versions/v1").data.get();
        entry["fileSize"] = std::int64_t{0};
        return entry;
    }());
    ASSERT_TRUE(await(alice.repository->readVersionBytes("d1", 1)).ok());
    EXPECT_EQ(alice.storage.downloadCaps.back(), DocumentRepository::kMaxVersionDownload);
}

TEST_F(DocumentVersionsTest, ALocalOnlyDocumentIsSavedOnTheDevice) {
    Document local = world.record("local1", world.aliceUid);
    local.status = DocumentStatus::localOnly;
    local.version = 2;
    local.pdfPath = world.alice.localFile("local1.pdf");
    ASSERT_TRUE(await(world.alice.cache->cacheDocument(local)));

    const auto saved = save(alice, "local1", 2, "%PDF edited");
    ASSERT_TRUE(saved.ok()) << saved.failure();
    EXPECT_EQ(saved.value().version, 2);
    EXPECT_EQ(saved.value().fileSize, 11);
    EXPECT_TRUE(saved.value().metadata->contains("lastEditedAt"));
    EXPECT_EQ(saved.value().metadata->at("lastEditReason"), "Edited");
    EXPECT_TRUE(alice.storage.uploads.empty());
    const auto cached = await(world.alice.cache->getCachedDocument("local1"));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->integrityHash, sha256Hex(bytesOf("%PDF edited")));
}

TEST_F(DocumentVersionsTest, LabelsAreTrimmedCutOrRemoved) {
    putDocument("d1", 0);
    ASSERT_TRUE(save(alice, "d1", 0).ok());
    VersionHistoryService& service = alice.repository->versionHistory();
    await(service.nameVersion("d1", "v1", "  " + std::string(130, 'x') + " "));
    EXPECT_EQ(history("d1").front().label, std::string(120, 'x'));
    await(service.nameVersion("d1", "v1", "   "));
    EXPECT_FALSE(serverRecord("documents/d1/versions/v1").data.contains("label"));
    EXPECT_FALSE(history("d1").front().label.has_value());
}

}  // namespace
}  // namespace quorvel::documents
