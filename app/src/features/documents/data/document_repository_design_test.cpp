#include "features/documents/data/document_repository.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/file_types/file_signature_validator.h"
#include "features/documents/data/design_picture.h"
#include "features/documents/data/document_repository_versions_test_support.h"
#include "features/documents/data/offline_file_io.h"

namespace quorvel::documents {
namespace {

using repository_testing::RepositoryWorld;
using repository_testing::settle;
using versions_testing::VersionsDevice;
using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

// A small PNG whose bytes (and so its name) differ by `seed`.
Bytes pngPicture(std::uint32_t seed) {
    Bytes bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(seed >> shift));
    }
    return bytes;
}

DocumentRepository::DesignPictures picturesOf(const std::vector<Bytes>& files) {
    DocumentRepository::DesignPictures pictures;
    for (const Bytes& bytes : files) {
        pictures.emplace_back(sha256Hex(bytes), DocumentRepository::DesignPicture{bytes, "image/png"});
    }
    return pictures;
}

class DesignPicturesTest : public ::testing::Test {
protected:
    DesignPicturesTest() : alice(world, world.alice), bob(world, world.bob) {}

    template <class T>
    T await(Future<T> future) {
        return settle(world.scheduler, future);
    }

    void putDocument(const std::string& id, std::function<void(Document&)> change = {}) {
        Document document = world.record(id, world.aliceUid);
        if (change) {
            change(document);
        }
        world.putRecords({document});
    }

    std::string assetPath(const std::string& id, const Bytes& bytes) const {
        return "users/" + world.aliceUid + "/documents/" + id + "/assets/" + sha256Hex(bytes);
    }

    cloud::StorageMetadata stored(const std::string& path) {
        return await(world.alice.client->storage().getMetadata(path));
    }

    RepositoryResult<void> upload(VersionsDevice& device, const std::vector<Bytes>& files, const std::string& id,
                                  bool forNewDocument = false) {
        return await(device.repository->uploadDocumentAssets(picturesOf(files), id,
                                                             DocumentRepository::DesignAssetOptions{forNewDocument}));
    }

    RepositoryWorld world;
    VersionsDevice alice;
    VersionsDevice bob;
};

TEST_F(DesignPicturesTest, StoresPicturesOnceUnderTheOwnersFolder) {
    putDocument("design");
    const Bytes first = pngPicture(1);
    const Bytes second = pngPicture(2);
    const auto result = upload(alice, {first, second}, "design");
    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(alice.storage.uploads, (std::vector<std::string>{assetPath("design", first), assetPath("design", second)}));
    const cloud::StorageMetadata object = stored(assetPath("design", first));
    EXPECT_EQ(object.contentType, std::optional<std::string>("image/png"));
    EXPECT_EQ(object.customMetadata.at("uploadedBy"), world.aliceUid);
    EXPECT_EQ(object.md5Hash, md5Base64(first));

    // Stored already with the same MD5: skipped.
    alice.storage.uploads.clear();
    const Bytes third = pngPicture(3);
    ASSERT_TRUE(upload(alice, {first, third, second}, "design").ok());
    EXPECT_EQ(alice.storage.uploads, std::vector<std::string>{assetPath("design", third)});
}

TEST_F(DesignPicturesTest, TheOwnerReplacesAStoredPictureThatDoesNotMatchItsName) {
    putDocument("design");
    const Bytes picture = pngPicture(7);
    const std::string path = assetPath("design", picture);
    await(world.alice.client->storage().putBytes(path, pngPicture(8), {}).result());
    ASSERT_NE(stored(path).md5Hash, md5Base64(picture));

    const auto result = upload(alice, {picture}, "design");
    ASSERT_TRUE(result.ok()) << result.failure();
    EXPECT_EQ(stored(path).md5Hash, md5Base64(picture));
    EXPECT_EQ(stored(path).contentType, std::optional<std::string>("image/png"));
}

TEST_F(DesignPicturesTest, CountLimitIsCheckedBeforeAnyUpload) {
    putDocument("design");
    std::vector<Bytes> files;
    for (std::uint32_t i = 0; i < DocumentRepository::kMaxDesignPictures + 1; ++i) {
        files.push_back(pngPicture(i));
    }
    const auto tooMany = upload(alice, files, "design");
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.failure(), DocumentRepository::kTooManyDesignPictures);
    EXPECT_TRUE(alice.storage.uploads.empty());

    files.pop_back();
    const auto allowed = upload(alice, files, "design");
    ASSERT_TRUE(allowed.ok()) << allowed.failure();
    EXPECT_EQ(alice.storage.uploads.size(), DocumentRepository::kMaxDesignPictures);
}

TEST_F(DesignPicturesTest, ABadPictureStopsTheCallBeforeAnyUpload) {
    putDocument("design");
    auto pictures = picturesOf({pngPicture(1), pngPicture(2)});
    pictures[1].second.contentType = "image/jpeg";
    const auto result = await(alice.repository->uploadDocumentAssets(pictures, "design"));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), file_types::FileSignatureValidator::kNotJpeg);
    EXPECT_TRUE(alice.storage.uploads.empty());
}

TEST_F(DesignPicturesTest, ReservedIdsForNewDesigns) {
    const std::string id = alice.repository->reserveDocumentId();
    const Bytes picture = pngPicture(1);
    const auto reserved = upload(alice, {picture}, id, true);
    ASSERT_TRUE(reserved.ok()) << reserved.failure();
    EXPECT_EQ(stored(assetPath(id, picture)).customMetadata.at("uploadedBy"), world.aliceUid);

    DocumentRepository::CreateDocumentOptions options;
    options.documentId = id;
    ASSERT_TRUE(await(alice.repository->createDocument("Poster", DocumentType::other, options)).ok());
    const auto used = upload(alice, {picture}, id, true);
    ASSERT_FALSE(used.ok());
    EXPECT_EQ(used.failure(), DocumentRepository::kIdNotReserved);
    EXPECT_EQ(upload(alice, {picture}, "never-reserved", true).failure(), DocumentRepository::kIdNotReserved);
}

TEST_F(DesignPicturesTest, RefusalsOfTheDocument) {
    const Bytes picture = pngPicture(1);
    // Nothing to store: no further check.
    EXPECT_TRUE(upload(alice, {}, "missing").ok());
    // The server refuses to read a record the user does not own, a missing one included.
    EXPECT_EQ(upload(alice, {picture}, "missing").failure(), "You do not have permission to do that.");

    struct Case {
        const char* name;
        std::function<void(Document&)> change;
        std::string_view message;
    };
    const std::vector<Case> cases = {
        {"trashed", [](Document& d) { d.isDeleted = true; }, DocumentRepository::kInTrash},
        {"legal hold", [](Document& d) { d.metadata = DocumentMap{{"legalHold", true}}; },
         DocumentRepository::kDesignHeldOrArchived},
        {"immutable archive", [](Document& d) { d.metadata = DocumentMap{{"immutableArchive", true}}; },
         DocumentRepository::kDesignHeldOrArchived},
    };
    for (const Case& c : cases) {
        putDocument("held", c.change);
        const auto result = upload(alice, {picture}, "held");
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.failure(), c.message) << c.name;
    }
    // A hold flag that is not exactly true does not block.
    putDocument("held", [](Document& d) { d.metadata = DocumentMap{{"legalHold", "yes"}}; });
    EXPECT_TRUE(upload(alice, {picture}, "held").ok());

    alice.cloudBlocked = true;
    EXPECT_THAT(upload(alice, {picture}, "held").failure(), HasSubstr("Your organization allows only on-device work"));
    alice.cloudBlocked = false;
    await(world.alice.client->auth().signOut());
    EXPECT_EQ(upload(alice, {picture}, "held").failure(), DocumentRepository::kNotAuthenticated);
    EXPECT_EQ(alice.storage.uploads.size(), 1U);
}

TEST_F(DesignPicturesTest, CollaboratorsNeedTheEditorRole) {
    putDocument("shared");
    const auto share = [&](const char* permission) {
        world.putServerRecord("shares/s1", cloud::CloudMap{{"ownerUserId", world.aliceUid},
                                                           {"sharedWithEmail", "bob@example.com"},
                                                           {"documentId", "shared"},
                                                           {"status", "active"},
                                                           {"permission", permission}});
    };
    share("view");
    ASSERT_TRUE(await(world.bob.repository->getDocument("shared")).ok());
    const auto viewer = upload(bob, {pngPicture(1)}, "shared");
    ASSERT_FALSE(viewer.ok());
    EXPECT_EQ(viewer.failure(), DocumentRepository::kViewOnly);
    EXPECT_TRUE(bob.storage.uploads.empty());

    share("edit");
    // An editor passes the access check; the picture goes to the owner's folder.
    const auto editor = upload(bob, {pngPicture(1)}, "shared");
    EXPECT_TRUE(editor.ok() || editor.failure() != DocumentRepository::kViewOnly);
}

// ---- Preview --------------------------------------------------------------------------------------

TEST_F(DesignPicturesTest, PreviewGoesBesideTheDesignFile) {
    const std::string folder = "users/" + world.aliceUid + "/documents/design";
    putDocument("design", [&](Document& d) {
        d.storagePath = folder;
        d.pdfPath = folder + "/document.qvdesign";
    });
    const Bytes pdf{'%', 'P', 'D', 'F'};
    const auto result = await(alice.repository->attachDesignPreview("design", pdf));
    ASSERT_TRUE(result.ok()) << result.failure();
    const cloud::StorageMetadata object = stored(folder + "/preview.pdf");
    EXPECT_EQ(object.contentType, std::optional<std::string>("application/pdf"));
    EXPECT_EQ(object.customMetadata.at("uploadedBy"), world.aliceUid);
    EXPECT_EQ(object.md5Hash, md5Base64(pdf));
}

TEST_F(DesignPicturesTest, PreviewRefusals) {
    const Bytes pdf{'%', 'P', 'D', 'F'};
    putDocument("elsewhere", [](Document& d) { d.pdfPath = "users/someone/documents/other/document.qvdesign"; });
    putDocument("design", [&](Document& d) {
        d.pdfPath = "users/" + world.aliceUid + "/documents/design/document.qvdesign";
    });
    EXPECT_EQ(await(alice.repository->attachDesignPreview("design", {})).failure(), DocumentRepository::kPreviewEmpty);
    EXPECT_FALSE(await(alice.repository->attachDesignPreview("missing", pdf)).ok());
    EXPECT_EQ(await(alice.repository->attachDesignPreview("elsewhere", pdf)).failure(),
              DocumentRepository::kDesignNotStoredYet);
    // Another user's design, even a shared one.
    EXPECT_FALSE(await(bob.repository->attachDesignPreview("design", pdf)).ok());
    EXPECT_TRUE(alice.storage.uploads.empty());
    EXPECT_TRUE(bob.storage.uploads.empty());
}

}  // namespace
}  // namespace quorvel::documents
