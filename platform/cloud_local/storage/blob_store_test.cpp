#include "cloud_local/storage/blob_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "cloud_local/core/test_folder.h"

namespace quorvel::cloud_local {
namespace {

using testing::fileNames;
using testing::TestFolder;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

WallClock::TimePoint at(std::int64_t seconds) {
    return WallClock::TimePoint(std::chrono::seconds(seconds));
}

class BlobStoreTest : public ::testing::Test {
protected:
    BlobStoreTest() : db_((folder_.path() / "cloud.sqlite").string()) { reopen(); }

    void reopen() {
        store_.reset();
        store_ = std::make_unique<BlobStore>(db_, blobFolder());
    }
    std::filesystem::path blobFolder() const { return folder_.path() / "storage"; }

    StoredObject put(const std::string& path, std::string_view content, cloud::SettableMetadata metadata = {},
                     std::int64_t seconds = 100) {
        return store_->put(path, "bucket", bytesOf(content), metadata, at(seconds));
    }

    TestFolder folder_;
    SqliteDatabase db_;
    std::unique_ptr<BlobStore> store_;
};

TEST_F(BlobStoreTest, StoresBytesAndMetadata) {
    cloud::SettableMetadata metadata;
    metadata.customMetadata = {{"uploadedBy", "u1"}, {"note", "ä \"quoted\""}};
    const StoredObject stored = put("users/u1/scans/a.pdf", "hello", metadata, 100);

    const auto found = store_->find("users/u1/scans/a.pdf");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, stored);
    EXPECT_EQ(found->metadata.fullPath, "users/u1/scans/a.pdf");
    EXPECT_EQ(found->metadata.name, "a.pdf");
    EXPECT_EQ(found->metadata.bucket, "bucket");
    EXPECT_EQ(found->metadata.contentType, "application/pdf");
    EXPECT_EQ(found->metadata.customMetadata, metadata.customMetadata);
    EXPECT_EQ(found->metadata.size, 5);
    EXPECT_EQ(found->metadata.md5Hash, "XUFAKrxLKna5cZ2REBfFkg==");
    EXPECT_EQ(found->metadata.timeCreated, at(100));
    EXPECT_EQ(found->metadata.updated, at(100));
    EXPECT_EQ(found->generation, 1);
    EXPECT_TRUE(found->downloadTokens.empty());
    EXPECT_EQ(store_->readBytes(*found), bytesOf("hello"));

    struct stat info {};
    ASSERT_EQ(::stat(store_->blobFile(*found).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(BlobStore::isBlobFileName(found->blobName)) << found->blobName;
    EXPECT_EQ(fileNames(blobFolder()), std::vector<std::string>{found->blobName});
}

TEST_F(BlobStoreTest, GivenContentTypeWinsAndEmptyObjectsWork) {
    cloud::SettableMetadata metadata;
    metadata.contentType = "text/csv";
    const StoredObject stored = put("a.pdf", "", metadata);
    EXPECT_EQ(stored.metadata.contentType, "text/csv");
    EXPECT_EQ(stored.metadata.size, 0);
    EXPECT_EQ(stored.metadata.md5Hash, "1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_TRUE(store_->readBytes(stored).empty());
}

TEST_F(BlobStoreTest, ReplacingMakesANewGenerationAndDropsTheOldBlob) {
    const StoredObject first = put("a/b.txt", "one", {}, 100);
    ASSERT_TRUE(store_->ensureDownloadToken("a/b.txt"));
    const StoredObject second = put("a/b.txt", "two!", {}, 200);

    const auto found = store_->find("a/b.txt");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->generation, 2);
    EXPECT_EQ(found->metadata.timeCreated, at(200));
    EXPECT_EQ(found->metadata.size, 4);
    EXPECT_TRUE(found->downloadTokens.empty()) << "a new generation starts without download tokens";
    EXPECT_NE(second.blobName, first.blobName);
    EXPECT_EQ(fileNames(blobFolder()), std::vector<std::string>{second.blobName});
    EXPECT_EQ(store_->readBytes(*found), bytesOf("two!"));
}

TEST_F(BlobStoreTest, RemoveDeletesRowAndBlob) {
    put("a.txt", "x");
    EXPECT_TRUE(store_->remove("a.txt"));
    EXPECT_FALSE(store_->find("a.txt"));
    EXPECT_TRUE(fileNames(blobFolder()).empty());
    EXPECT_FALSE(store_->remove("a.txt"));
}

TEST_F(BlobStoreTest, FailedOrDroppedWritesLeaveNothing) {
    EXPECT_THROW(put("a/../b", "x"), std::invalid_argument);
    {
        BlobWriter writer = store_->beginWrite();
        writer.append(bytesOf("half an upload"));
        EXPECT_EQ(fileNames(blobFolder()).size(), 1u);
    }
    EXPECT_TRUE(fileNames(blobFolder()).empty());
    EXPECT_FALSE(store_->find("a/../b"));
}

TEST_F(BlobStoreTest, OpeningSweepsOrphansButKeepsStoredBlobsAndForeignFiles) {
    const StoredObject kept = put("kept.txt", "keep me");
    // What a killed process leaves: an upload's temporary file, and a blob renamed into place
    // whose row was never committed.
    BlobWriter interrupted = store_->beginWrite();
    interrupted.append(bytesOf("partial"));
    const std::string orphan = std::string(32, 'a') + ".blob";
    std::ofstream(blobFolder() / orphan) << "orphan";
    std::ofstream(blobFolder() / "README") << "not ours";

    reopen();

    std::vector<std::string> expected{"README", kept.blobName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fileNames(blobFolder()), expected);
    const auto found = store_->find("kept.txt");
    ASSERT_TRUE(found);
    EXPECT_EQ(store_->readBytes(*found), bytesOf("keep me"));
}

TEST_F(BlobStoreTest, DownloadTokensAreMadeOnceAndRevoked) {
    put("a.txt", "x");
    const auto token = store_->ensureDownloadToken("a.txt");
    ASSERT_TRUE(token);
    ASSERT_EQ(token->size(), 36u);
    for (const std::size_t dash : {8u, 13u, 18u, 23u}) {
        EXPECT_EQ((*token)[dash], '-') << *token;
    }
    EXPECT_EQ((*token)[14], '4') << *token;
    EXPECT_EQ(store_->ensureDownloadToken("a.txt"), token);
    EXPECT_EQ(store_->find("a.txt")->downloadTokens, std::vector<std::string>{*token});

    EXPECT_TRUE(store_->revokeDownloadTokens("a.txt"));
    const auto fresh = store_->ensureDownloadToken("a.txt");
    ASSERT_TRUE(fresh);
    EXPECT_NE(*fresh, *token);
    EXPECT_FALSE(store_->ensureDownloadToken("missing.txt"));
}

class BlobStoreListTest : public BlobStoreTest {
protected:
    BlobStoreListTest() {
        for (const char* path : {"a.txt", "b.txt", "b/c.txt", "b/d/e.txt", "b/f.txt", "ba/x.txt", "c d/é.txt",
                                 "b/d/g/h.txt"}) {
            put(path, path);
        }
    }

    // Every page of the folder at `pageSize`, joined.
    cloud::ListResult allPages(const std::string& folder, int pageSize, int* pages) {
        cloud::ListResult joined;
        std::optional<std::string> token;
        *pages = 0;
        do {
            const cloud::ListResult page = store_->list(folder, pageSize, token);
            ++*pages;
            EXPECT_LE(static_cast<int>(page.items.size() + page.prefixes.size()), pageSize);
            joined.items.insert(joined.items.end(), page.items.begin(), page.items.end());
            joined.prefixes.insert(joined.prefixes.end(), page.prefixes.begin(), page.prefixes.end());
            token = page.nextPageToken;
        } while (token && *pages < 20);
        return joined;
    }
};

TEST_F(BlobStoreListTest, ListsOneLevelInByteOrderOverAnyPageSize) {
    struct Case {
        std::string folder;
        std::vector<std::string> items;
        std::vector<std::string> prefixes;
    };
    const Case cases[] = {
        {"", {"a.txt", "b.txt"}, {"b", "ba", "c d"}},
        {"b", {"b/c.txt", "b/f.txt"}, {"b/d"}},
        {"b/d", {"b/d/e.txt"}, {"b/d/g"}},
        {"c d", {"c d/é.txt"}, {}},
        {"nothing/here", {}, {}},
        {"a.txt", {}, {}},
    };
    for (const auto& c : cases) {
        const std::size_t entries = c.items.size() + c.prefixes.size();
        for (int pageSize = 1; pageSize <= 6; ++pageSize) {
            int pages = 0;
            const cloud::ListResult joined = allPages(c.folder, pageSize, &pages);
            EXPECT_EQ(joined.items, c.items) << "'" << c.folder << "' pages of " << pageSize;
            EXPECT_EQ(joined.prefixes, c.prefixes) << "'" << c.folder << "' pages of " << pageSize;
            const int expectedPages = entries == 0 ? 1 : static_cast<int>((entries + pageSize - 1) / pageSize);
            EXPECT_EQ(pages, expectedPages) << "'" << c.folder << "' pages of " << pageSize;
        }
    }
}

TEST_F(BlobStoreListTest, RefusesWhatItCannotList) {
    EXPECT_THROW(store_->list("", 0, std::nullopt), std::invalid_argument);
    EXPECT_THROW(store_->list("", BlobStore::kMaxListResults + 1, std::nullopt), std::invalid_argument);
    EXPECT_THROW(store_->list("b/", 10, std::nullopt), std::invalid_argument);
    EXPECT_THROW(store_->list("", 10, std::string("zz")), std::invalid_argument);
    const auto page = store_->list("b", 1, std::nullopt);
    ASSERT_TRUE(page.nextPageToken);
    EXPECT_THROW(store_->list("ba", 1, page.nextPageToken), std::invalid_argument)
        << "a token of another folder";
}

}  // namespace
}  // namespace quorvel::cloud_local
