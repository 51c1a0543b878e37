#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/design_format/design_names.h"
#include "features/documents/data/document_memory_service.h"
#include "features/documents/data/document_repository_create_support.h"
#include "features/documents/data/local_document_sync.h"
#include "features/documents/data/repository_test_support.h"
#include "shared/errors/cloud_refusals.h"

namespace quorvel::documents {
namespace {

using repository_testing::Device;
using repository_testing::RepositoryWorld;
using repository_testing::settle;

// A repository that may add to the process-wide record of creations.
class CreationRepository final : public DocumentRepository {
public:
    using DocumentRepository::DocumentRepository;
    using DocumentRepository::recordCreatedHere;
};

struct RecordedSideEffect {
    std::string documentId;
    DocumentMap details;
};

class DocumentCreationTest : public ::testing::Test {
protected:
    DocumentCreationTest() : memory(world.clock, world.alice.zone) { repository = repositoryFor(world.alice); }

    std::unique_ptr<CreationRepository> repositoryFor(Device& device) {
        auto made = std::make_unique<CreationRepository>(DocumentRepositoryServices{
            world.scheduler, world.clock, device.database, device.client->auth(), world.sealer, *device.cache,
            device.connectivity, device.audit, device.collaborators, device.log.logger, &device.client->storage(),
            nullptr});
        made->setCreationServices(services());
        return made;
    }

    DocumentRepository::CreationServices services() {
        DocumentRepository::CreationServices services;
        services.cloudFeaturesBlocked = [this] { return blocked; };
        services.memory = &memory;
        services.evaluateFile = [this](std::string_view extension, const std::filesystem::path& file) {
            checkedFiles.push_back(file.filename().string() + " as " + std::string(extension));
            return verdict;
        };
        services.evaluateBytes = [this](const std::vector<std::uint8_t>& bytes, std::string_view extension) {
            checkedFiles.push_back(std::to_string(bytes.size()) + " bytes as " + std::string(extension));
            return verdict;
        };
        services.recordQuarantine = [this](std::uint64_t size, std::string extension, std::optional<std::string>,
                                           std::string userId) {
            quarantined.push_back(std::to_string(size) + " " + extension + " " + userId);
            return makeReadyFuture(world.scheduler);
        };
        services.recordDocumentEvent = [this](const std::string& id, const DocumentMap& details) {
            events.push_back({id, details});
            return makeReadyFuture(world.scheduler);
        };
        services.recordAuditEntry = [this](const std::string& id, const DocumentMap& details,
                                           const std::optional<std::string>&) {
            audits.push_back({id, details});
            return makeReadyFuture(world.scheduler);
        };
        services.syncSearch = [this](const Document& document) { searchSynced.push_back(document.id); };
        services.uploadProgress = [this](const std::string&, const std::string& path, std::int64_t sent,
                                         std::int64_t total) {
            const std::string name = path.substr(path.rfind('/') + 1);
            if (sent == total && (uploadedPaths.empty() || uploadedPaths.back() != name)) {
                uploadedPaths.push_back(name);
            }
        };
        return services;
    }

    RepositoryResult<Document> create(std::string title, DocumentType type,
                                      DocumentRepository::CreateDocumentOptions options = {}) {
        return settle(world.scheduler, repository->createDocument(std::move(title), type, std::move(options)));
    }

    std::optional<cloud::CloudDocumentSnapshot> serverRecord(const std::string& id) {
        try {
            return settle(world.scheduler, world.alice.client->database().get(
                                               cloud::CollectionReference("documents").doc(id), cloud::GetSource::server));
        } catch (...) {
            return std::nullopt;
        }
    }

    // A file of `size` bytes that takes no room on disk.
    std::string sparseFile(const std::string& name, std::uintmax_t size) {
        const std::string path = world.alice.localFile(name, "");
        std::filesystem::resize_file(path, size);
        return path;
    }

    RepositoryWorld world;
    DocumentMemoryService memory;
    std::unique_ptr<CreationRepository> repository;
    bool blocked = false;
    DocumentRepository::SafetyVerdict verdict{true, false, std::nullopt};
    std::vector<std::string> checkedFiles;
    std::vector<std::string> quarantined;
    std::vector<RecordedSideEffect> events;
    std::vector<RecordedSideEffect> audits;
    std::vector<std::string> searchSynced;
    std::vector<std::string> uploadedPaths;
};

TEST_F(DocumentCreationTest, LocalFirstDocumentKeepsExistingFilesAndStaysOnTheDevice) {
    const std::string pdf = world.alice.localFile("lease.pdf", "%PDF-1.4 lease");
    const std::string first = world.alice.localFile("p1.png", "png one");
    const std::string third = world.alice.localFile("p3.png", "png three");
    const auto result = create("Lease", DocumentType::contract,
                               {.imagePaths = {first, world.alice.documents.path().string() + "/gone.png", third},
                                .pdfPath = pdf,
                                .tags = {" b", "a", "b", ""}});
    ASSERT_TRUE(result.ok()) << result.failure();
    const Document& document = result.value();
    EXPECT_EQ(document.status, DocumentStatus::localOnly);
    EXPECT_EQ(document.imagePaths, (std::vector<std::string>{first, third}));
    EXPECT_EQ(document.pdfPath, pdf);
    EXPECT_EQ(document.storagePath, std::nullopt);
    EXPECT_EQ(document.mimeType, "application/pdf");
    EXPECT_EQ(document.integrityHash, creation::sha256OfFile(pdf));
    EXPECT_EQ(document.lastVerifiedAt, world.clock.now());
    EXPECT_EQ(document.fileSize, 14 + 7 + 9);
    EXPECT_TRUE(std::is_sorted(document.tags.begin(), document.tags.end()));
    EXPECT_EQ(std::count(document.tags.begin(), document.tags.end(), "b"), 1);
    EXPECT_TRUE(DocumentRepository::wasCreatedHere(document.id));
    EXPECT_EQ(checkedFiles, (std::vector<std::string>{"lease.pdf as pdf"}));

    const auto cached = settle(world.scheduler, world.alice.cache->getCachedDocument(document.id));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->status, DocumentStatus::localOnly);

    const auto record = serverRecord(document.id);
    ASSERT_TRUE(record && record->exists);
    EXPECT_EQ(record->data.count("textSealed"), 0U);
    // No events for a document that is not in the cloud yet.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(audits.empty());
    EXPECT_TRUE(searchSynced.empty());
}

TEST_F(DocumentCreationTest, MissingPrimaryFileFailsAfterTheImageWasChecked) {
    const std::string image = world.alice.localFile("page.jpg", "jpeg bytes");
    const auto result = create("Scan", DocumentType::other,
                               {.imagePaths = {image}, .pdfPath = world.alice.documents.path().string() + "/none.pdf"});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), "File not found. Please try again.");
    EXPECT_EQ(checkedFiles, (std::vector<std::string>{"page.jpg as pdf"}));
}

TEST_F(DocumentCreationTest, CloudDocumentIsWrittenSealedWithItsEvents) {
    const std::string text = "%PDF-1.7 web upload";
    const auto result = create("Web upload", DocumentType::other,
                               {.autoProcessed = true,
                                .fileBytes = std::vector<std::uint8_t>(text.begin(), text.end()),
                                .fileNameForWeb = "upload.PDF",
                                .rawText = "Invoice number INV-2041. Amount due: $1,250.00 by 2030-03-01."});
    ASSERT_TRUE(result.ok()) << result.failure();
    const Document& document = result.value();
    EXPECT_EQ(document.status, DocumentStatus::completed);
    EXPECT_EQ(document.storagePath, "users/" + world.aliceUid + "/documents/" + document.id);
    EXPECT_EQ(document.pdfPath, std::nullopt);
    EXPECT_TRUE(document.imagePaths.empty());
    EXPECT_EQ(document.mimeType, "application/pdf");
    EXPECT_EQ(document.fileSize, static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(document.integrityHash,
              creation::sha256OfBytes(std::vector<std::uint8_t>(text.begin(), text.end())));
    EXPECT_EQ(checkedFiles, (std::vector<std::string>{std::to_string(text.size()) + " bytes as pdf"}));
    ASSERT_TRUE(document.metadata.has_value());
    EXPECT_TRUE(document.metadata->contains("quorvelMemory"));
    EXPECT_EQ(document.metadata->at("memoryVersion"), 1);
    EXPECT_TRUE(document.extractedData->contains("quorvelMemory"));
    // The memory decides the type of an `other` document; the events keep the caller's type.
    EXPECT_EQ(document.type, DocumentType::invoice);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].details.at("documentType"), "other");
    EXPECT_EQ(events[0].details.at("autoProcessed"), true);
    ASSERT_EQ(audits.size(), 1U);
    EXPECT_EQ(audits[0].details.at("title"), "Web upload");
    EXPECT_EQ(searchSynced, (std::vector<std::string>{document.id}));
    EXPECT_TRUE(DocumentRepository::wasCreatedHere(document.id));

    const auto record = serverRecord(document.id);
    ASSERT_TRUE(record && record->exists);
    EXPECT_EQ(record->data.at("textSealed"), cloud::CloudValue(true));
    const std::string* rawText = record->data.at("rawText").tryAs<std::string>();
    ASSERT_NE(rawText, nullptr);
    EXPECT_TRUE(world.sealer.isSealed(*rawText));
}

TEST_F(DocumentCreationTest, AutoProcessingFollowsTheMemoryConfidence) {
    const auto result = create("Note", DocumentType::other, {.fileNameForWeb = "note.txt", .rawText = "hello"});
    ASSERT_TRUE(result.ok()) << result.failure();
    const Document& document = result.value();
    ASSERT_TRUE(document.autoProcessConfidence.has_value());
    EXPECT_EQ(document.autoProcessed, *document.autoProcessConfidence >= 0.65);
}

TEST_F(DocumentCreationTest, WithoutKeysACloudRecordIsStampedUnsealed) {
    world.sealer.setKeyLoaded(false);
    const auto result = create("Poster", DocumentType::other, {.fileNameForWeb = "poster.qvdesign"});
    world.sealer.setKeyLoaded(true);
    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(result.value().mimeType, design_format::kDesignMimeType);
    // A design gets no memory.
    EXPECT_FALSE(result.value().metadata->contains("quorvelMemory"));
    const auto record = serverRecord(result.value().id);
    ASSERT_TRUE(record && record->exists);
    EXPECT_EQ(record->data.at("textSealed"), cloud::CloudValue(false));
    const auto lines = world.alice.log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Document text is being written UNSEALED") != std::string::npos;
    }));
}

TEST_F(DocumentCreationTest, FileSizeLimitIsPerFile) {
    const auto accepted = create("Big", DocumentType::other, {.pdfPath = sparseFile("big.pdf", 268'435'455)});
    EXPECT_TRUE(accepted.ok()) << accepted.failure();

    const auto refused = create("Too big", DocumentType::other, {.pdfPath = sparseFile("huge.pdf", 268'435'456)});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure(), "This file is 256.0 MB. Quorvel keeps files of up to 256 MB each.");

    const auto several = create("Pages", DocumentType::other,
                                {.imagePaths = {sparseFile("a.png", 200'000'000), sparseFile("b.png", 200'000'000),
                                                sparseFile("c.png", 200'000'000)}});
    ASSERT_TRUE(several.ok()) << several.failure();
    EXPECT_EQ(several.value().fileSize, 600'000'000);
    EXPECT_EQ(several.value().mimeType, "image/png");
}

TEST_F(DocumentCreationTest, ImageContentTypeFallsBackToJpeg) {
    const auto unknown = create("Scan", DocumentType::other, {.imagePaths = {world.alice.localFile("scan.xyz", "x")}});
    ASSERT_TRUE(unknown.ok()) << unknown.failure();
    EXPECT_EQ(unknown.value().mimeType, "image/jpeg");
    const auto upper = create("Scan", DocumentType::other, {.imagePaths = {world.alice.localFile("SCAN.JPG", "x")}});
    EXPECT_EQ(upper.value().mimeType, "image/jpeg");
    const auto primary = create("Notes", DocumentType::other, {.pdfPath = world.alice.localFile("notes.xyz", "x")});
    EXPECT_EQ(primary.value().mimeType, "application/octet-stream");
}

TEST_F(DocumentCreationTest, ReservedIdsAreUsedOnce) {
    const std::string id = repository->reserveDocumentId();
    EXPECT_EQ(id.size(), 20U);
    const auto first = create("One", DocumentType::other, {.documentId = id, .fileNameForWeb = "a.txt"});
    ASSERT_TRUE(first.ok()) << first.failure();
    EXPECT_EQ(first.value().id, id);
    const auto second = create("Two", DocumentType::other, {.documentId = id, .fileNameForWeb = "a.txt"});
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.failure(), "This document id was not reserved here.");
    const auto unknown = create("Three", DocumentType::other, {.documentId = "neverReserved"});
    EXPECT_EQ(unknown.failure(), "This document id was not reserved here.");
}

TEST_F(DocumentCreationTest, RefusalsBeforeAnythingIsWritten) {
    blocked = true;
    EXPECT_EQ(create("x", DocumentType::other).failure(), cloudManagedByOrganizationMessage());
    blocked = false;

    verdict = {false, true, "Unsafe content"};
    const auto quarantinedResult = create("x", DocumentType::other, {.pdfPath = world.alice.localFile("x.exe", "MZ")});
    EXPECT_EQ(quarantinedResult.failure(), "Unsafe content");
    EXPECT_EQ(quarantined, (std::vector<std::string>{"2 exe " + world.aliceUid}));

    verdict = {false, false, std::nullopt};
    const auto rejected = create("x", DocumentType::other, {.pdfPath = world.alice.localFile("y.pdf", "nope")});
    EXPECT_EQ(rejected.failure(), "This file failed safety checks and cannot be uploaded.");
    EXPECT_EQ(quarantined.size(), 1U);

    settle(world.scheduler, world.alice.client->auth().signOut());
    verdict = {true, false, std::nullopt};
    EXPECT_EQ(create("x", DocumentType::other).failure(), "User not authenticated");
}

TEST_F(DocumentCreationTest, CreatedHereKeepsTheLast2000Ids) {
    CreationRepository::recordCreatedHere("created-here-first");
    for (int i = 0; i < 1999; ++i) {
        CreationRepository::recordCreatedHere("created-here-" + std::to_string(i));
    }
    EXPECT_TRUE(DocumentRepository::wasCreatedHere("created-here-first"));
    CreationRepository::recordCreatedHere("created-here-last");
    EXPECT_FALSE(DocumentRepository::wasCreatedHere("created-here-first"));
    EXPECT_TRUE(DocumentRepository::wasCreatedHere("created-here-0"));
    EXPECT_TRUE(DocumentRepository::wasCreatedHere("created-here-last"));
}

TEST_F(DocumentCreationTest, UnusedReservedFilesAreDiscarded) {
    const std::string id = repository->reserveDocumentId();
    const std::string folder = "users/" + world.aliceUid + "/documents/" + id;
    auto& storage = world.alice.client->storage();
    settle(world.scheduler, storage.putBytes(folder + "/document.pdf", {1, 2, 3}).result());
    settle(world.scheduler, storage.putBytes(folder + "/assets/abc", {4}).result());

    settle(world.scheduler, repository->discardUnusedDocumentFiles(id));
    const auto listing = settle(world.scheduler, storage.list(folder));
    EXPECT_TRUE(listing.items.empty());
    EXPECT_TRUE(settle(world.scheduler, storage.list(folder + "/assets")).items.empty());

    // A created document keeps its files.
    const std::string used = repository->reserveDocumentId();
    const std::string usedFolder = "users/" + world.aliceUid + "/documents/" + used;
    settle(world.scheduler, storage.putBytes(usedFolder + "/document.pdf", {1}).result());
    ASSERT_TRUE(create("Kept", DocumentType::other, {.documentId = used, .fileNameForWeb = "a.pdf"}).ok());
    settle(world.scheduler, repository->discardUnusedDocumentFiles(used));
    EXPECT_EQ(settle(world.scheduler, storage.list(usedFolder)).items.size(), 1U);
}

// ---- Local document sync ---------------------------------------------------------------------

class LocalDocumentSyncTest : public DocumentCreationTest {
protected:
    // A local-only copy on the device whose cloud record was never written.
    Document cacheLocalOnly(const std::string& id, std::optional<std::string> pdf, std::vector<std::string> images) {
        Document document = offline_testing::makeDocument(id, world.aliceUid);
        document.status = DocumentStatus::localOnly;
        document.pdfPath = std::move(pdf);
        document.imagePaths = std::move(images);
        settle(world.scheduler, world.alice.cache->cacheDocument(document));
        return document;
    }

    // A local-only cloud record (as the best-effort write of a local-first creation leaves it)
    // without a device copy.
    void putLocalOnlyRecord(const std::string& id, std::optional<std::string> pdf, std::vector<std::string> images) {
        Document document = world.record(id, world.aliceUid);
        document.status = DocumentStatus::localOnly;
        document.pdfPath = std::move(pdf);
        document.imagePaths = std::move(images);
        world.putRecords({document});
    }

    LocalDocumentSync sync(const std::string& id) {
        return settle(world.scheduler, repository->syncLocalDocument(id));
    }

    // The object a stored download address names. Without a download server the embedded
    // backend's addresses carry no host; they are read as its loopback host's.
    std::optional<std::string> objectOf(const cloud::CloudValue& address, const std::string& id) {
        const std::string* text = address.tryAs<std::string>();
        if (text == nullptr) {
            return std::nullopt;
        }
        return DocumentRepository::storageObjectPathForDocumentFile(cloud::CloudValue("http://127.0.0.1:9199" + *text),
                                                                    id, world.aliceUid);
    }

    std::optional<std::string> storedType(const std::string& name, const std::string& id) {
        try {
            return settle(world.scheduler,
                          world.alice.client->storage().getMetadata("users/" + world.aliceUid + "/documents/" + id +
                                                                    "/" + name))
                .contentType;
        } catch (...) {
            return std::nullopt;
        }
    }
};

TEST_F(LocalDocumentSyncTest, CreatesTheMissingRecordUploadsAndCompletes) {
    const std::string pdf = world.alice.localFile("contract.pdf", "%PDF-1.4 c");
    const std::string page = world.alice.localFile("p0.jpg", "p0");
    cacheLocalOnly("sync1", pdf, {page});
    const auto before = serverRecord("sync1");
    ASSERT_FALSE(before && before->exists);

    EXPECT_EQ(sync("sync1"), LocalDocumentSync::synced);

    EXPECT_EQ(storedType("page_0.jpg", "sync1"), "image/jpeg");
    EXPECT_EQ(storedType("document.pdf", "sync1"), "application/pdf");
    EXPECT_EQ(uploadedPaths, (std::vector<std::string>{"page_0.jpg", "document.pdf"}));

    const auto record = serverRecord("sync1");
    ASSERT_TRUE(record && record->exists);
    EXPECT_EQ(record->data.at("textSealed"), cloud::CloudValue(true));
    EXPECT_EQ(record->data.at("status"), cloud::CloudValue(std::string("completed")));
    EXPECT_EQ(record->data.at("storagePath"), cloud::CloudValue("users/" + world.aliceUid + "/documents/sync1"));
    EXPECT_EQ(objectOf(record->data.at("pdfPath"), "sync1"),
              "users/" + world.aliceUid + "/documents/sync1/document.pdf");

    const auto cached = settle(world.scheduler, world.alice.cache->getCachedDocument("sync1"));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->status, DocumentStatus::completed);
    EXPECT_EQ(cached->storagePath, "users/" + world.aliceUid + "/documents/sync1");
}

TEST_F(LocalDocumentSyncTest, MissingPageImagesKeepNoAddress) {
    const std::string page0 = world.alice.localFile("p0.jpg", "p0");
    const std::string page2 = world.alice.localFile("p2.png", "p2");
    putLocalOnlyRecord("sync6", std::nullopt, {page0, world.alice.documents.path().string() + "/missing.jpg", page2});

    EXPECT_EQ(sync("sync6"), LocalDocumentSync::synced);
    EXPECT_EQ(storedType("page_0.jpg", "sync6"), "image/jpeg");
    EXPECT_EQ(storedType("page_1.jpg", "sync6"), std::nullopt);
    EXPECT_EQ(storedType("page_2.png", "sync6"), "image/png");

    const auto record = serverRecord("sync6");
    ASSERT_TRUE(record && record->exists);
    const auto* images = record->data.at("imagePaths").tryAs<cloud::CloudArray>();
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->size(), 2U);
    EXPECT_EQ(objectOf((*images)[0], "sync6"),
              "users/" + world.aliceUid + "/documents/sync6/page_0.jpg");
    EXPECT_EQ(objectOf((*images)[1], "sync6"),
              "users/" + world.aliceUid + "/documents/sync6/page_2.png");
}

TEST_F(LocalDocumentSyncTest, PrimaryFileWithoutExtension) {
    putLocalOnlyRecord("sync7", world.alice.localFile("notes", "plain"), {});
    EXPECT_TRUE(settle(world.scheduler, repository->uploadLocalDocument("sync7")));
    EXPECT_EQ(storedType("document.pdf", "sync7"), "application/octet-stream");
}

TEST_F(LocalDocumentSyncTest, DesignPreviewIsUploadedBesideTheFile) {
    const std::string design = world.alice.localFile("poster.qvdesign", "{}");
    offline_testing::writeFile(design_format::designLocalPreviewPath(design), "%PDF preview");
    Document document = world.record("sync8", world.aliceUid);
    document.status = DocumentStatus::localOnly;
    document.pdfPath = design;
    document.mimeType = std::string(design_format::kDesignMimeType);
    world.putRecords({document});

    EXPECT_EQ(sync("sync8"), LocalDocumentSync::synced);
    EXPECT_EQ(storedType("document.qvdesign", "sync8"), "application/vnd.quorvel.design+json");
    const auto preview = settle(world.scheduler, world.alice.client->storage().getMetadata(
                                                     "users/" + world.aliceUid + "/documents/sync8/preview.pdf"));
    EXPECT_EQ(preview.contentType, "application/pdf");
    EXPECT_EQ(preview.customMetadata.at("uploadedBy"), world.aliceUid);
}

TEST_F(LocalDocumentSyncTest, LocalFirstCreationThenSync) {
    const auto created = create("Lease", DocumentType::other, {.pdfPath = world.alice.localFile("lease.pdf", "%PDF")});
    ASSERT_TRUE(created.ok()) << created.failure();
    EXPECT_TRUE(settle(world.scheduler, repository->uploadLocalDocument(created.value().id)));
    EXPECT_EQ(storedType("document.pdf", created.value().id), "application/pdf");
    // Already in the cloud: nothing more to do.
    uploadedPaths.clear();
    EXPECT_EQ(sync(created.value().id), LocalDocumentSync::synced);
    EXPECT_TRUE(uploadedPaths.empty());
}

TEST_F(LocalDocumentSyncTest, CompletedCloudRecordWinsOverALocalOnlyCopy) {
    Document cloudCopy = world.record("sync2", world.aliceUid);
    cloudCopy.status = DocumentStatus::completed;
    world.putRecords({cloudCopy});
    cacheLocalOnly("sync2", world.alice.localFile("s2.pdf", "%PDF"), {});
    EXPECT_EQ(sync("sync2"), LocalDocumentSync::synced);
    EXPECT_TRUE(uploadedPaths.empty());
}

TEST_F(LocalDocumentSyncTest, DocumentDeletedOnAnotherDeviceIsRefused) {
    cacheLocalOnly("sync3", world.alice.localFile("s3.pdf", "%PDF"), {});
    world.putServerRecord("deleted_documents/sync3",
                          cloud::CloudMap{{"deletedAt", cloud::CloudValue(cloud::CloudTimestamp::fromTimePoint(
                                                            world.clock.now()))}});
    EXPECT_EQ(sync("sync3"), LocalDocumentSync::refused);
    const auto cached = settle(world.scheduler, world.alice.cache->getCachedDocument("sync3"));
    ASSERT_TRUE(cached && cached->metadata);
    EXPECT_EQ(cached->metadata->at("cloudSyncRefused"), "deletedOnAnotherDevice");
    EXPECT_EQ(cached->status, DocumentStatus::localOnly);
    const auto lines = world.alice.log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Document sync3 was deleted from the account on another device; it stays on this device "
                         "and is no longer synced") != std::string::npos;
    }));
    EXPECT_FALSE(settle(world.scheduler, repository->uploadLocalDocument("sync3")));
}

TEST_F(LocalDocumentSyncTest, OutcomesWithoutAnythingToUpload) {
    EXPECT_EQ(sync("neverSeen"), LocalDocumentSync::nothingToSync);
    EXPECT_FALSE(settle(world.scheduler, repository->uploadLocalDocument("neverSeen")));

    // No file on the device yet.
    putLocalOnlyRecord("sync4", std::nullopt, {});
    EXPECT_EQ(sync("sync4"), LocalDocumentSync::retryLater);

    // Offline: the writes cannot reach the server.
    cacheLocalOnly("sync5", world.alice.localFile("s5.pdf", "%PDF"), {});
    world.alice.client->reachability().setUnreachable(true);
    EXPECT_EQ(sync("sync5"), LocalDocumentSync::retryLater);
    world.alice.client->reachability().setUnreachable(false);

    blocked = true;
    EXPECT_EQ(sync("sync5"), LocalDocumentSync::retryLater);
    blocked = false;
    EXPECT_EQ(sync("sync5"), LocalDocumentSync::synced);
}

TEST_F(LocalDocumentSyncTest, GuestsNeverSync) {
    settle(world.scheduler, world.alice.client->auth().signOut());
    settle(world.scheduler, world.alice.client->auth().signInAsGuest());
    EXPECT_EQ(sync("anything"), LocalDocumentSync::retryLater);
}

TEST(LocalDocumentSyncNameTest, Names) {
    EXPECT_EQ(localDocumentSyncName(LocalDocumentSync::synced), "synced");
    EXPECT_EQ(localDocumentSyncName(LocalDocumentSync::nothingToSync), "nothingToSync");
}

}  // namespace
}  // namespace quorvel::documents
