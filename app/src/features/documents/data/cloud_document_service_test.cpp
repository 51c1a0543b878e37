#include "features/documents/data/cloud_document_service.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/design_format/design_asset_refs.h"
#include "core/design_format/design_names.h"
#include "core/file_types/file_types.h"
#include "core/providers/provider_container.h"
#include "features/documents/data/cloud_document_service_provider.h"
#include "features/documents/data/document_providers.h"
#include "features/documents/data/document_version.h"
#include "features/documents/data/offline_file_io.h"
#include "features/documents/data/repository_test_support.h"

namespace quorvel::documents {
namespace {

using repository_testing::RepositoryWorld;
using repository_testing::settle;
using Bytes = std::vector<std::uint8_t>;
using ::testing::Contains;
using ::testing::HasSubstr;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes pngPicture(std::uint8_t seed) { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, seed, seed, seed}; }

// Forwards to another storage; uploads fail once `failUploadsAfter` uploads went through.
class FailingStorage final : public cloud::StoragePort {
public:
    FailingStorage(Scheduler& scheduler, cloud::StoragePort& inner) : scheduler_(scheduler), inner_(inner) {}

    int failUploadsAfter = -1;
    int uploads = 0;

    cloud::StorageTask putBytes(const std::string& path, Bytes bytes, cloud::SettableMetadata metadata) override {
        if (failUploadsAfter >= 0 && uploads >= failUploadsAfter) {
            return failedTask();
        }
        ++uploads;
        return inner_.putBytes(path, std::move(bytes), std::move(metadata));
    }
    cloud::StorageTask putFile(const std::string& path, const std::filesystem::path& file,
                               cloud::SettableMetadata metadata) override {
        if (failUploadsAfter >= 0 && uploads >= failUploadsAfter) {
            return failedTask();
        }
        ++uploads;
        return inner_.putFile(path, file, std::move(metadata));
    }
    Future<Bytes> getBytes(const std::string& path, std::int64_t maxSize) override {
        return inner_.getBytes(path, maxSize);
    }
    Future<cloud::StorageMetadata> getMetadata(const std::string& path) override { return inner_.getMetadata(path); }
    Future<void> remove(const std::string& path) override { return inner_.remove(path); }
    Future<cloud::ListResult> list(const std::string& folder, cloud::ListOptions options) override {
        return inner_.list(folder, options);
    }
    Future<std::string> downloadUrl(const std::string& path) override { return inner_.downloadUrl(path); }

private:
    cloud::StorageTask failedTask() {
        auto progress = std::make_shared<StreamController<cloud::TaskSnapshot>>(scheduler_);
        progress->close();
        progressChannels_.push_back(progress);
        return cloud::StorageTask(
            makeFailedFuture<cloud::StorageMetadata>(scheduler_, cloud::StorageFailure("unavailable", "offline")),
            progress->stream(), [] { return false; });
    }

    Scheduler& scheduler_;
    cloud::StoragePort& inner_;
    std::vector<std::shared_ptr<StreamController<cloud::TaskSnapshot>>> progressChannels_;
};

class CloudDocumentServiceTest : public ::testing::Test {
protected:
    CloudDocumentServiceTest() : storage(world.scheduler, world.alice.client->storage()) {
        Device& device = world.alice;
        repository = std::make_unique<DocumentRepository>(DocumentRepositoryServices{
            world.scheduler, world.clock, device.database, device.client->auth(), world.sealer, *device.cache,
            device.connectivity, device.audit, device.collaborators, device.log.logger, &storage, nullptr});
        DocumentRepository::CreationServices creation;
        creation.cloudFeaturesBlocked = [] { return false; };
        repository->setCreationServices(std::move(creation));
        service = std::make_unique<CloudDocumentService>(
            *repository,
            [this](const std::string& id) {
                if (failQueueing) {
                    throw std::runtime_error("queue closed");
                }
                queued.push_back(id);
            },
            documentsFolder.path(), world.scheduler, device.log.logger,
            [this](const NewDocumentKind& kind) -> Future<Bytes> {
                if (kind.spec().primaryExtension() == "pfx") {
                    return makeFailedFuture<Bytes>(world.scheduler, std::runtime_error("needs a name"));
                }
                return makeReadyFuture(world.scheduler, bytesOf("starter " + kind.spec().primaryExtension()));
            });
    }

    using Device = repository_testing::Device;

    template <class T>
    T await(Future<T> future) {
        return settle(world.scheduler, future);
    }

    std::filesystem::path created(const std::string& name) const {
        return documentsFolder.path() / "quorvel_created" / name;
    }

    std::vector<std::string> logLines() const { return world.alice.log.lines(); }

    RepositoryWorld world;
    offline_testing::TempFolder documentsFolder;
    FailingStorage storage;
    std::unique_ptr<DocumentRepository> repository;
    std::unique_ptr<CloudDocumentService> service;
    std::vector<std::string> queued;
    bool failQueueing = false;
};

// ---- File names -----------------------------------------------------------------------------

TEST(CloudDocumentServiceNames, SafeFileName) {
    struct Row {
        const char* name;
        std::string title;
        std::string expected;
    };
    const std::string letters150(150, 'a');
    // 119 letters then one character outside the BMP (two UTF-16 units): it does not fit whole.
    const std::string astral = std::string(119, 'b') + "\xF0\x9F\x98\x80" + "tail";
    const std::vector<Row> rows = {
        {"refused characters", "Q1/Q2: plan?", "Q1-Q2- plan-"},
        {"every refused character", "a\\b/c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
        {"control characters", std::string("a\tb\x01" "c"), "a-b-c"},
        {"white space runs", "  Quarterly \xC2\xA0  report\xE3\x80\x80 ", "Quarterly report"},
        {"blanks only", "     ", "Untitled"},
        {"empty", "", "Untitled"},
        {"long title", letters150, std::string(120, 'a')},
        {"cut then trimmed", std::string(119, 'c') + " tail", std::string(119, 'c')},
        {"counted in UTF-16 units", astral, std::string(119, 'b')},
        {"accented letters kept", "R\xC3\xA9sum\xC3\xA9", "R\xC3\xA9sum\xC3\xA9"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CloudDocumentService::safeFileName(row.title), row.expected) << row.name;
    }
}

TEST(CloudDocumentServiceNames, LibraryFileExtension) {
    Document document;
    EXPECT_EQ(libraryFileExtension(document), std::nullopt);
    document.pdfPath = "/data/quorvel_created/Report.DOCX";
    EXPECT_EQ(libraryFileExtension(document), "docx");
    document.storagePath = "users/u/documents/d/document.pdf";
    EXPECT_EQ(libraryFileExtension(document), "pdf");
    document.storagePath = "users/u/documents/d/document";
    EXPECT_EQ(libraryFileExtension(document), "docx") << "falls back to the local file";
}

// ---- New files and copies -------------------------------------------------------------------

TEST_F(CloudDocumentServiceTest, NewFilesAreLocalFirstQueuedAndNumbered) {
    std::vector<Document> made;
    for (int i = 0; i < 3; ++i) {
        const auto result = await(service->createFromBytes(bytesOf("doc " + std::to_string(i)), "docx", " Report "));
        ASSERT_TRUE(result.ok()) << result.failure();
        made.push_back(result.value());
    }
    const std::vector<std::string> names = {"Report.docx", "Report (2).docx", "Report (3).docx"};
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].pdfPath, created(names[i]).string());
        EXPECT_EQ(contentOf(created(names[i])), "doc " + std::to_string(i));
        EXPECT_EQ(made[i].title, "Report");
        EXPECT_EQ(made[i].type, DocumentType::other);
        EXPECT_EQ(made[i].status, DocumentStatus::localOnly);
    }
    EXPECT_EQ(queued, (std::vector<std::string>{made[0].id, made[1].id, made[2].id}));
    ASSERT_TRUE(made[0].metadata.has_value());
    EXPECT_EQ(made[0].metadata->at("createdIn"), "workspace");
    EXPECT_EQ(made[0].metadata->at("createdAs"), "docx");
    EXPECT_TRUE(settle(world.scheduler, world.alice.cache->getCachedDocument(made[0].id)).has_value());
}

TEST_F(CloudDocumentServiceTest, CallerMetadataFolderTextAndReservedIdAreUsed) {
    const std::string reserved = repository->reserveDocumentId();
    CreateFromBytesOptions options;
    options.documentId = reserved;
    options.folderId = "folder-1";
    options.rawText = "quarterly numbers";
    options.metadata = {{"createdAs", "sheet"}, {"source", "agent"}};
    const auto result = await(service->createFromBytes(bytesOf("a,b"), "csv", "   ", std::move(options)));
    ASSERT_TRUE(result.ok()) << result.failure();
    const Document& document = result.value();
    EXPECT_EQ(document.id, reserved);
    EXPECT_EQ(document.title, "Untitled");
    EXPECT_EQ(document.pdfPath, created("Untitled.csv").string());
    EXPECT_EQ(document.folderId, "folder-1");
    EXPECT_EQ(document.rawText, "quarterly numbers");
    EXPECT_EQ(document.metadata->at("createdIn"), "workspace");
    EXPECT_EQ(document.metadata->at("createdAs"), "sheet") << "the caller's value wins";
    EXPECT_EQ(document.metadata->at("source"), "agent");
}

TEST_F(CloudDocumentServiceTest, CopyKeepsTheSourceExtension) {
    const auto result = await(service->saveCopy(bytesOf("%PDF-1.4 copy"), "contract.pdf", "Copy of contract"));
    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(result.value().pdfPath, created("Copy of contract.pdf").string());
    EXPECT_EQ(result.value().metadata->at("createdAs"), "copy");
    EXPECT_EQ(result.value().metadata->at("createdIn"), "workspace");
    EXPECT_EQ(queued, std::vector<std::string>{result.value().id});

    const auto bare = await(service->saveCopy(bytesOf("plain"), "NOTES", ""));
    ASSERT_TRUE(bare.ok()) << bare.failure();
    EXPECT_EQ(bare.value().pdfPath, created("Untitled").string());
}

TEST_F(CloudDocumentServiceTest, UnwritableFolderFailsBeforeAnyRecord) {
    // A file where the folder should be.
    std::ofstream(documentsFolder.path() / "quorvel_created") << "in the way";
    const auto made = await(service->createFromBytes(bytesOf("x"), "txt", "Notes"));
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.failure(), "Could not prepare the new document.");
    const auto copy = await(service->saveCopy(bytesOf("x"), "a.txt", "Notes"));
    ASSERT_FALSE(copy.ok());
    EXPECT_EQ(copy.failure(), "Could not prepare the copy.");
    EXPECT_TRUE(queued.empty());
    const auto lines = logLines();
    EXPECT_THAT(lines, Contains(HasSubstr("CloudDocumentService: local write failed")));
    EXPECT_THAT(lines, Contains(HasSubstr("CloudDocumentService: copy write failed")));
}

TEST_F(CloudDocumentServiceTest, QueueFailureDoesNotFailCreation) {
    failQueueing = true;
    const auto result = await(service->createFromBytes(bytesOf("x"), "txt", "Notes"));
    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(result.value().status, DocumentStatus::localOnly);
    EXPECT_THAT(logLines(), Contains(HasSubstr("CloudDocumentService: upload not queued")));
}

TEST_F(CloudDocumentServiceTest, CreationFailuresPassThroughAndQueueNothing) {
    const auto result = await(service->createFromBytes(bytesOf("x"), "txt", "Notes",
                                                       CreateFromBytesOptions{.documentId = "never-reserved"}));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), DocumentRepository::kIdNotReserved);
    EXPECT_TRUE(queued.empty());
}

TEST_F(CloudDocumentServiceTest, BlankDocumentsUseTheStarterFileOfTheirKind) {
    const NewDocumentKind text(file_types::FileTypes::forExtension("txt"));
    const auto result = await(service->createBlank(text, "Ideas", std::string("folder-2")));
    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(result.value().pdfPath, created("Ideas.txt").string());
    EXPECT_EQ(contentOf(created("Ideas.txt")), "starter txt");
    EXPECT_EQ(result.value().folderId, "folder-2");
    EXPECT_EQ(result.value().metadata->at("createdAs"), "txt");

    const NewDocumentKind identity(file_types::FileTypes::forExtension("pfx"));
    const auto refused = await(service->createBlank(identity, "My ID"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure(), "Could not prepare the new document.");
    EXPECT_THAT(logLines(), Contains(HasSubstr("CloudDocumentService: starter bytes failed")));
}

TEST_F(CloudDocumentServiceTest, ProviderWritesBesideTheOfflineCacheAndQueuesInTheAppQueue) {
    DocumentLibraryEnvironment environment;
    environment.scheduler = &world.scheduler;
    std::vector<std::string> appQueue;
    std::vector<Override> overrides;
    overrides.push_back(documentLibraryEnvironmentProvider.overrideWithValue(environment));
    // Borrowed: the fixture owns the repository.
    overrides.push_back(
        documentRepositoryProvider.overrideWithValue(std::shared_ptr<DocumentRepository>(std::shared_ptr<void>(),
                                                                                         repository.get())));
    overrides.push_back(documentUploadQueueProvider.overrideWithValue(
        DocumentUploadQueue([&appQueue](const std::string& id) { appQueue.push_back(id); })));
    ProviderContainer container(world.scheduler, std::move(overrides));
    const std::shared_ptr<CloudDocumentService> fromApp = container.read(cloudDocumentServiceProvider);

    EXPECT_EQ(fromApp->createdFolder(), world.alice.documents.path() / "quorvel_created");
    const auto made = await(fromApp->createFromBytes(bytesOf("x"), "md", "Readme"));
    ASSERT_TRUE(made.ok()) << made.failure();
    EXPECT_EQ(appQueue, std::vector<std::string>{made.value().id});

    const auto blank = await(fromApp->createBlank(NewDocumentKind(file_types::FileTypes::forExtension("txt")), "x"));
    ASSERT_FALSE(blank.ok()) << "no starter files until the app provides them";
}

// ---- Versions -------------------------------------------------------------------------------

TEST_F(CloudDocumentServiceTest, NewVersionAndItsConflict) {
    const auto made = await(service->createFromBytes(bytesOf("first"), "txt", "Notes"));
    ASSERT_TRUE(made.ok()) << made.failure();
    ASSERT_TRUE(await(repository->uploadLocalDocument(made.value().id)));
    const auto saved = await(service->saveNewVersion(bytesOf("second"), made.value().id, made.value().version,
                                                     "Notes.txt", {.plainText = "second"}));
    ASSERT_TRUE(saved.ok()) << saved.failure();
    EXPECT_EQ(saved.value().document.id, made.value().id);
    EXPECT_EQ(saved.value().document.version, made.value().version + 1);

    // Started from the old version again: the conflict reaches the caller.
    EXPECT_THROW(await(service->saveNewVersion(bytesOf("third"), made.value().id, made.value().version, "Notes.txt")),
                 DocumentVersionConflict);
}

// ---- Designs --------------------------------------------------------------------------------

class CloudDesignTest : public CloudDocumentServiceTest {
protected:
    // A design that uses `pictures` and lists them.
    static design_format::DesignFile designUsing(const std::vector<Bytes>& pictures) {
        nlohmann::ordered_json layers = nlohmann::ordered_json::array();
        std::vector<design_format::DesignFileAsset> assets;
        for (const Bytes& picture : pictures) {
            const std::string hash = sha256Hex(picture);
            layers.push_back({{"type", "image"}, {"src", design_format::designAssetRef(hash)}});
            assets.push_back({hash, "image/png", static_cast<std::int64_t>(picture.size())});
        }
        return design_format::DesignFile(nlohmann::ordered_json{{"schemaVersion", 1}, {"layers", layers}}, assets);
    }

    static DocumentRepository::DesignPictures picturesOf(const std::vector<Bytes>& files) {
        DocumentRepository::DesignPictures pictures;
        for (const Bytes& bytes : files) {
            pictures.emplace_back(sha256Hex(bytes), DocumentRepository::DesignPicture{bytes, "image/png"});
        }
        return pictures;
    }

    RepositoryResult<DesignSaveResult> create(const std::vector<Bytes>& files, std::optional<Bytes> preview,
                                              std::optional<std::string> studioId = std::nullopt) {
        return await(service->createDesign(picturesOf(files), designUsing(files), "poster text", std::move(preview),
                                           std::move(studioId), "Poster"));
    }
};

TEST_F(CloudDesignTest, ChecksRefuseBeforeAnythingIsReserved) {
    const Bytes first = pngPicture(1);
    const Bytes second = pngPicture(2);
    struct Row {
        const char* name;
        design_format::DesignFile design;
        DocumentRepository::DesignPictures pictures;
        std::string failure;
    };
    // Refers to `second` but lists only `first`.
    nlohmann::ordered_json unlisted{{"schemaVersion", 1}, {"layers", {{{"src", design_format::designAssetRef(sha256Hex(second))}}}}};
    auto wrongType = picturesOf({first});
    wrongType[0].second.contentType = "image/jpeg";
    auto wrongSize = picturesOf({first});
    wrongSize[0].second.bytes.push_back(0);
    const std::vector<Row> rows = {
        {"unlisted picture",
         design_format::DesignFile(unlisted, {{sha256Hex(first), "image/png", std::int64_t(first.size())}}),
         picturesOf({first, second}), "This design names a picture its file does not list."},
        {"listed picture not given", designUsing({first, second}), picturesOf({first}),
         "A picture of this design is missing, so it cannot be saved."},
        {"different content type", designUsing({first}), wrongType,
         "A picture of this design is missing, so it cannot be saved."},
        {"different size", designUsing({first}), wrongSize,
         "A picture of this design is missing, so it cannot be saved."},
        {"invalid design file", design_format::DesignFile(nlohmann::ordered_json(nullptr), {}), {},
         std::string(design_format::kDesignFileNoDesign)},
    };
    for (const Row& row : rows) {
        const auto result =
            await(service->createDesign(row.pictures, row.design, "", std::nullopt, std::nullopt, "Poster"));
        ASSERT_FALSE(result.ok()) << row.name;
        EXPECT_EQ(result.failure(), row.failure) << row.name;
        const auto version = await(service->saveDesignVersion(row.pictures, "any", 0, row.design, "", std::nullopt,
                                                              "Poster"));
        ASSERT_FALSE(version.ok()) << row.name;
        EXPECT_EQ(version.failure(), row.failure) << row.name;
    }
    EXPECT_EQ(storage.uploads, 0);
    EXPECT_TRUE(queued.empty());
}

TEST_F(CloudDesignTest, OnlineCreationStoresPicturesAndBringsTheDesignUp) {
    const Bytes picture = pngPicture(3);
    const auto result = create({picture}, bytesOf("%PDF preview"), std::string("studio-9"));
    ASSERT_TRUE(result.ok()) << result.failure();
    const Document& document = result.value().document;
    EXPECT_NE(document.status, DocumentStatus::localOnly) << "read back after the upload";
    EXPECT_EQ(document.metadata->at("createdIn"), "studio");
    EXPECT_EQ(document.metadata->at("createdAs"), "qvdesign");
    EXPECT_EQ(document.metadata->at("designFormatVersion"), design_format::kDesignFormatVersion);
    EXPECT_EQ(document.metadata->at("studioDesignId"), "studio-9");
    EXPECT_EQ(document.rawText, "poster text");
    EXPECT_EQ(document.mimeType, std::string(design_format::kDesignMimeType));

    const std::string folder = "users/" + world.aliceUid + "/documents/" + document.id + "/";
    const auto asset = await(world.alice.client->storage().getMetadata(folder + "assets/" + sha256Hex(picture)));
    EXPECT_EQ(asset.contentType, std::optional<std::string>("image/png"));
    const auto preview = await(world.alice.client->storage().getMetadata(folder + "preview.pdf"));
    EXPECT_EQ(preview.contentType, std::optional<std::string>("application/pdf"));
    const auto file = await(world.alice.client->storage().getBytes(folder + "document.qvdesign", 1 << 20));
    EXPECT_EQ(design_format::DesignFile::decode(file).assets().size(), 1U);
}

TEST_F(CloudDesignTest, OfflineCreationKeepsThePreviewBesideTheLocalFile) {
    world.alice.client->reachability().setUnreachable(true);
    world.alice.connectivity.answerChecksWith({});
    const auto result = create({}, bytesOf("%PDF offline preview"));
    ASSERT_TRUE(result.ok()) << result.failure();
    const Document& document = result.value().document;
    EXPECT_EQ(document.status, DocumentStatus::localOnly);
    ASSERT_TRUE(document.pdfPath.has_value());
    EXPECT_EQ(*document.pdfPath, created("Poster.qvdesign").string());
    EXPECT_EQ(contentOf(design_format::designLocalPreviewPath(*document.pdfPath)), "%PDF offline preview");
    EXPECT_EQ(queued, std::vector<std::string>{document.id});
    const auto cachedCopy = await(world.alice.cache->getCachedDocument(document.id));
    ASSERT_TRUE(cachedCopy.has_value());
    ASSERT_TRUE(cachedCopy->pdfPath.has_value());
    EXPECT_EQ(contentOf(design_format::designLocalPreviewPath(*cachedCopy->pdfPath)), "%PDF offline preview")
        << "the upload reads the cache's copy";

    // The queued upload brings the design and its preview up later.
    world.alice.client->reachability().setUnreachable(false);
    world.alice.connectivity.answerChecksWith({ConnectionKind::wifi});
    ASSERT_TRUE(await(repository->uploadLocalDocument(document.id)));
    const std::string folder = "users/" + world.aliceUid + "/documents/" + document.id + "/";
    EXPECT_EQ(await(world.alice.client->storage().getMetadata(folder + "preview.pdf")).contentType,
              std::optional<std::string>("application/pdf"));
}

TEST_F(CloudDesignTest, FailedPictureUploadLeavesNothingBehind) {
    storage.failUploadsAfter = 1;
    const auto result = create({pngPicture(4), pngPicture(5)}, std::nullopt);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(storage.uploads, 1) << "the first picture was stored before the failure";

    const auto listing = await(world.alice.client->storage().list("users/" + world.aliceUid + "/documents",
                                                                  cloud::ListOptions{}));
    EXPECT_TRUE(listing.items.empty());
    EXPECT_TRUE(listing.prefixes.empty()) << "the reserved id's folder was discarded";
    EXPECT_TRUE(queued.empty());
    EXPECT_FALSE(std::filesystem::exists(created("Poster.qvdesign"))) << "no record, no file";
}

TEST_F(CloudDesignTest, NewDesignVersionStoresPicturesAndTheVersion) {
    const Bytes first = pngPicture(6);
    const auto made = create({first}, std::nullopt);
    ASSERT_TRUE(made.ok()) << made.failure();
    const Document& document = made.value().document;

    const Bytes second = pngPicture(7);
    const auto saved = await(service->saveDesignVersion(picturesOf({first, second}), document.id, document.version,
                                                        designUsing({first, second}), "new text",
                                                        bytesOf("%PDF v2"), "Poster"));
    ASSERT_TRUE(saved.ok()) << saved.failure();
    EXPECT_EQ(saved.value().document.version, document.version + 1);
    const std::string folder = "users/" + world.aliceUid + "/documents/" + document.id + "/";
    EXPECT_EQ(await(world.alice.client->storage().getMetadata(folder + "assets/" + sha256Hex(second))).contentType,
              std::optional<std::string>("image/png"));

    EXPECT_THROW(await(service->saveDesignVersion(picturesOf({first}), document.id, document.version,
                                                  designUsing({first}), "", std::nullopt, "Poster")),
                 DocumentVersionConflict);
}

}  // namespace
}  // namespace quorvel::documents
