#include "features/documents/data/offline_document_cache.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/documents/data/offline_local_time.h"
#include "features/documents/data/offline_test_support.h"

namespace quorvel::documents {
namespace {

using namespace offline_testing;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

constexpr std::uintmax_t kOverHighMark = 600ull * 1024 * 1024;

class OfflineCacheUpkeepTest : public ::testing::Test {
protected:
    CacheHarness h;
    std::unique_ptr<OfflineDocumentCache> cache = h.makeCache();

    bool cacheDocument(const Document& document) { return h.await(cache->cacheDocument(document)); }

    // A document with a small local main file, cached at the clock's current time.
    Document cacheWithFile(const std::string& id) {
        Document document = makeDocument(id);
        document.pdfPath = h.source(id + ".pdf", "content of " + id);
        EXPECT_TRUE(cacheDocument(document)) << id;
        return document;
    }

    // Makes a file take `size` bytes without using the disk.
    static void growSparse(const fs::path& path, std::uintmax_t size) {
        if (!fs::exists(path)) {
            writeFile(path, "");
        }
        fs::resize_file(path, size);
    }

    std::vector<std::string> ids() { return h.await(cache->getCachedDocumentIds()); }
};

TEST_F(OfflineCacheUpkeepTest, TheFiftyFirstDocumentPushesOutTheOldestEvenWhenPinned) {
    h.pin({"doc-0"});
    for (int index = 0; index < 50; ++index) {
        h.clock.set(kTestNow + std::chrono::minutes(index));
        ASSERT_TRUE(cacheDocument(makeDocument("doc-" + std::to_string(index))));
    }
    EXPECT_EQ(ids().size(), 50u);

    h.clock.set(kTestNow + 2h);
    ASSERT_TRUE(cacheDocument(makeDocument("doc-50")));
    const std::vector<std::string> kept = ids();
    EXPECT_EQ(kept.size(), 50u);
    EXPECT_EQ(kept.front(), "doc-1");
    EXPECT_EQ(kept.back(), "doc-50");
    EXPECT_FALSE(h.entry("offline_recovery_snapshots").contains("doc-0"));
}

TEST_F(OfflineCacheUpkeepTest, PassingTheSizeMarkRemovesTheOldestUntilBelowTheLowMark) {
    cacheWithFile("big");
    growSparse(h.folderOf("big") / "pdf.pdf", kOverHighMark);
    h.clock.set(kTestNow + 1min);
    cacheWithFile("middle");
    EXPECT_EQ(ids(), std::vector<std::string>({"middle"}));
    EXPECT_FALSE(fs::exists(h.folderOf("big")));

    h.clock.set(kTestNow + 2min);
    cacheWithFile("newest");
    EXPECT_EQ(ids(), std::vector<std::string>({"middle", "newest"}));
}

TEST_F(OfflineCacheUpkeepTest, SpaceThatNoEntryAccountsForEmptiesTheCacheAndStillSucceeds) {
    // An entry that was never completely cached has no time and cannot be chosen.
    Document recordedOnly = makeDocument("recorded");
    recordedOnly.pdfPath = "https://files/missing.pdf";
    EXPECT_FALSE(cacheDocument(recordedOnly));
    cacheWithFile("older");
    growSparse(h.root() / ".refresh_gone" / "pdf.pdf", kOverHighMark);

    h.clock.set(kTestNow + 1min);
    Document itself = makeDocument("itself");
    itself.pdfPath = h.source("itself.pdf", "small");
    EXPECT_TRUE(cacheDocument(itself));
    // The entry without a time cannot be chosen, and the loop still ends.
    EXPECT_EQ(ids(), std::vector<std::string>({"recorded"}));
    EXPECT_FALSE(fs::exists(h.folderOf("itself")));
    EXPECT_EQ(h.await(cache->getCacheSize()), kOverHighMark);
}

TEST_F(OfflineCacheUpkeepTest, EntriesOlderThanThirtyDaysExpireAndUnreadableTimesStay) {
    cacheWithFile("old");
    cacheWithFile("recent");
    cacheWithFile("odd");
    Json timestamps = h.entry("offline_cache_timestamps");
    timestamps["old"] = formatLocalTimestamp(kTestNow - 30 * 24h - 1s, h.zone);
    timestamps["recent"] = formatLocalTimestamp(kTestNow - 29 * 24h, h.zone);
    timestamps["odd"] = "last Tuesday";
    h.setEntry("offline_cache_timestamps", timestamps.dump());

    cacheWithFile("trigger");
    EXPECT_EQ(ids(), std::vector<std::string>({"recent", "odd", "trigger"}));
}

TEST_F(OfflineCacheUpkeepTest, AnUnreadableTimeSortsAsTheNewest) {
    for (int index = 0; index < 50; ++index) {
        h.clock.set(kTestNow + std::chrono::minutes(index));
        ASSERT_TRUE(cacheDocument(makeDocument("doc-" + std::to_string(index))));
    }
    Json timestamps = h.entry("offline_cache_timestamps");
    timestamps["doc-0"] = "not a time";
    h.setEntry("offline_cache_timestamps", timestamps.dump());

    h.clock.set(kTestNow + 1h);
    ASSERT_TRUE(cacheDocument(makeDocument("doc-50")));
    const std::vector<std::string> kept = ids();
    EXPECT_EQ(kept.front(), "doc-0");
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "doc-1"), 0);
}

TEST_F(OfflineCacheUpkeepTest, SnapshotsKeepTheNewestTenAndGoWithTheDocument) {
    Document document = cacheWithFile("d1");
    std::vector<std::string> snapshotIds;
    for (int index = 1; index <= 10; ++index) {
        h.clock.set(kTestNow + std::chrono::seconds(index));
        document.title = "Title " + std::to_string(index);
        const std::optional<std::string> id = h.await(cache->createRecoverySnapshot(document));
        ASSERT_TRUE(id.has_value());
        snapshotIds.push_back(*id);
    }
    const std::vector<Json> snapshots = h.await(cache->getRecoverySnapshots("d1"));
    ASSERT_EQ(snapshots.size(), 10u);
    EXPECT_EQ(snapshots.front()["id"], snapshotIds.back());
    EXPECT_EQ(snapshots.front()["reason"], "manual_recovery_point");
    EXPECT_EQ(snapshots.back()["id"], snapshotIds.front());
    // The "offline_pin" snapshot made by caching was the oldest and is gone.
    for (const Json& snapshot : snapshots) {
        EXPECT_NE(snapshot["reason"], "offline_pin");
    }
    EXPECT_EQ(snapshotIds.back(), std::to_string((kTestNow + 10s).time_since_epoch().count()));
    std::vector<std::string> fields;
    for (const auto& [key, value] : snapshots.front().items()) {
        fields.push_back(key);
    }
    EXPECT_EQ(fields, std::vector<std::string>({"id", "reason", "createdAt", "document"}));
    EXPECT_EQ(snapshots.front()["createdAt"], formatLocalTimestamp(kTestNow + 10s, h.zone));

    const std::optional<Document> restored = h.await(cache->restoreRecoverySnapshot("d1", snapshotIds[4]));
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->title, "Title 5");
    EXPECT_EQ(h.await(cache->restoreRecoverySnapshot("d1", "no such id")), std::nullopt);

    h.await(cache->removeFromCache("d1"));
    EXPECT_TRUE(h.await(cache->getRecoverySnapshots("d1")).empty());
}

TEST_F(OfflineCacheUpkeepTest, RestoringASnapshotThatIsNotARecordFails) {
    h.setEntry("offline_recovery_snapshots",
               R"({"d1": [{"id": "1", "reason": "manual_recovery_point", "createdAt": "x", "document": {"id": 3}},
                          "not a snapshot",
                          {"id": "2", "document": "not an object"}]})");
    EXPECT_THROW(h.await(cache->restoreRecoverySnapshot("d1", "1")), DocumentFormatError);
    EXPECT_EQ(h.await(cache->restoreRecoverySnapshot("d1", "2")), std::nullopt);
    EXPECT_EQ(h.await(cache->getRecoverySnapshots("d1")).size(), 2u);
}

TEST_F(OfflineCacheUpkeepTest, RestoredSnapshotsOpenTheirSealedTexts) {
    Document document = cacheWithFile("d1");
    document.rawText = "private words";
    const std::string id = h.await(cache->createRecoverySnapshot(document)).value();
    EXPECT_EQ(h.entry("offline_recovery_snapshots").dump().find("private"), std::string::npos);
    EXPECT_EQ(h.await(cache->restoreRecoverySnapshot("d1", id))->rawText, "private words");
    h.sealer.setKeyLoaded(false);
    EXPECT_EQ(h.await(cache->restoreRecoverySnapshot("d1", id))->rawText, std::nullopt);
}

class PinnedRefreshTest : public OfflineCacheUpkeepTest {
protected:
    // A pinned copy at version 1: pdf.pdf, two page images and a kept original.
    Document pinnedCopy() {
        Document document = makeDocument("d1");
        document.pdfPath = h.source("v1.pdf", "pdf v1");
        document.imagePaths = {h.source("a.png", "page a v1"), h.source("b.png", "page b v1")};
        document.integrityHash = "hash-1";
        document.version = 1;
        EXPECT_TRUE(cacheDocument(document));
        EXPECT_TRUE(h.await(cache->keepOriginal("d1")));
        h.pin({"d1"});
        return document;
    }

    Document cloudVersion2() {
        Document document = makeDocument("d1");
        document.title = "Version 2";
        document.pdfPath = "https://files/d1/v2.pdf";
        document.imagePaths = {"https://files/d1/page.png"};
        document.integrityHash = "hash-2";
        document.version = 2;
        return document;
    }

    bool refresh(const Document& document) { return h.await(cache->refreshPinnedPayload(document)); }

    std::vector<std::string> liveFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(h.folderOf("d1"))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PinnedRefreshTest, BringsThePinnedCopyUpToTheCloudRecord) {
    pinnedCopy();
    h.web.serve("https://files/d1/v2.pdf", "pdf v2");
    h.web.serve("https://files/d1/page.png", "page v2");
    h.clock.set(kTestNow + 1h);

    EXPECT_TRUE(refresh(cloudVersion2()));
    EXPECT_EQ(liveFiles(), std::vector<std::string>({"image_0.png", "pdf.pdf"}));
    EXPECT_EQ(readFile(h.folderOf("d1") / "pdf.pdf"), "pdf v2");
    EXPECT_FALSE(fs::exists(h.root() / ".refresh_d1"));
    const std::optional<Document> read = h.await(cache->getCachedDocument("d1"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->title, "Version 2");
    EXPECT_EQ(read->version, 2);
    EXPECT_EQ(read->integrityHash, "hash-2");
    EXPECT_EQ(h.entry("offline_cache_timestamps")["d1"], formatLocalTimestamp(kTestNow + 1h, h.zone));

    // Now current: nothing more to do.
    EXPECT_FALSE(refresh(cloudVersion2()));
}

TEST_F(PinnedRefreshTest, AFailedDownloadLeavesTheOldCopyWhole) {
    const Document old = pinnedCopy();
    const std::vector<std::string> before = liveFiles();
    h.web.serve("https://files/d1/v2.pdf", "pdf v2");  // the page image is not served

    EXPECT_FALSE(refresh(cloudVersion2()));
    EXPECT_TRUE(h.diagnosed("Pinned copy of d1 not refreshed: image_0.png failed"));
    EXPECT_EQ(liveFiles(), before);
    EXPECT_EQ(readFile(h.folderOf("d1") / "pdf.pdf"), "pdf v1");
    EXPECT_FALSE(fs::exists(h.root() / ".refresh_d1"));
    EXPECT_EQ(h.await(cache->getCachedDocument("d1"))->version, 1);
}

TEST_F(PinnedRefreshTest, OnlyPinnedCachedAndStaleCopiesWithAPayloadAreRefreshed) {
    pinnedCopy();
    h.web.serve("https://files/d1/v2.pdf", "pdf v2");
    h.web.serve("https://files/d1/page.png", "page v2");

    Document sameRevision = cloudVersion2();
    sameRevision.integrityHash = "hash-1";
    EXPECT_FALSE(refresh(sameRevision));

    Document noPayload = cloudVersion2();
    noPayload.pdfPath.reset();
    noPayload.imagePaths.clear();
    EXPECT_FALSE(refresh(noPayload));

    Document notCached = cloudVersion2();
    notCached.id = "elsewhere";
    h.pin({"d1", "elsewhere"});
    EXPECT_FALSE(refresh(notCached));

    h.pin({});
    EXPECT_FALSE(refresh(cloudVersion2()));
    EXPECT_EQ(h.web.opened, 0);
    EXPECT_EQ(readFile(h.folderOf("d1") / "pdf.pdf"), "pdf v1");
}

TEST_F(PinnedRefreshTest, ASecondRefreshOfTheSameDocumentGivesFalseAtOnce) {
    pinnedCopy();
    h.web.serve("https://files/d1/v2.pdf", FakeResponse{200, {"x"}, true});  // hangs
    h.web.serve("https://files/d1/page.png", "page v2");

    Future<bool> first = cache->refreshPinnedPayload(cloudVersion2());
    h.scheduler.runUntilIdle();
    EXPECT_FALSE(first.isReady());
    std::unique_ptr<OfflineDocumentCache> other = h.makeCache();
    EXPECT_FALSE(h.await(other->refreshPinnedPayload(cloudVersion2())));
    EXPECT_EQ(h.web.opened, 1);

    h.scheduler.advance(30s);
    EXPECT_FALSE(h.await(first));
    EXPECT_FALSE(h.shared.isRefreshing("d1"));
    EXPECT_EQ(readFile(h.folderOf("d1") / "pdf.pdf"), "pdf v1");
}

TEST_F(PinnedRefreshTest, TheCommitChecksAgainAfterTheDownloads) {
    pinnedCopy();
    FakeResponse held{200, {"pdf v2"}};
    held.holdOpen = true;
    h.web.serve("https://files/d1/v2.pdf", held);
    h.web.serve("https://files/d1/page.png", "page v2");

    // The downloads run outside the lock, so a writer removes the document meanwhile.
    Future<bool> refreshed = cache->refreshPinnedPayload(cloudVersion2());
    h.scheduler.runUntilIdle();
    ASSERT_EQ(h.web.opened, 1);
    h.await(cache->removeFromCache("d1"));
    EXPECT_FALSE(refreshed.isReady());

    h.web.releaseHeld();
    EXPECT_FALSE(h.await(refreshed));
    EXPECT_FALSE(fs::exists(h.folderOf("d1")));
    EXPECT_FALSE(h.entry("offline_document_cache_metadata").contains("d1"));
    EXPECT_FALSE(fs::exists(h.root() / ".refresh_d1"));
}

TEST_F(PinnedRefreshTest, DownloadsOfDifferentDocumentsOverlapAndCommitInTurn) {
    pinnedCopy();
    Document second = makeDocument("d2");
    second.pdfPath = h.source("d2.pdf", "d2 v1");
    second.version = 1;
    ASSERT_TRUE(cacheDocument(second));
    h.pin({"d1", "d2"});
    FakeResponse held{200, {"pdf v2"}};
    held.holdOpen = true;
    h.web.serve("https://files/d1/v2.pdf", held);
    h.web.serve("https://files/d1/page.png", "page v2");
    h.web.serve("https://files/d2/v2.pdf", "d2 v2");

    Future<bool> first = cache->refreshPinnedPayload(cloudVersion2());
    h.scheduler.runUntilIdle();
    Document secondV2 = second;
    secondV2.pdfPath = "https://files/d2/v2.pdf";
    secondV2.version = 2;
    EXPECT_TRUE(h.await(cache->refreshPinnedPayload(secondV2)));
    EXPECT_FALSE(first.isReady());
    h.web.releaseHeld();
    EXPECT_TRUE(h.await(first));
    EXPECT_EQ(readFile(h.folderOf("d1") / "pdf.pdf"), "pdf v2");
    EXPECT_EQ(readFile(h.folderOf("d2") / "pdf.pdf"), "d2 v2");
}

TEST_F(PinnedRefreshTest, ADesignRefreshNeedsAllItsPictures) {
    pinnedCopy();
    Document design = cloudVersion2();
    design.mimeType = "application/vnd.quorvel.design+json";
    design.imagePaths.clear();
    h.web.serve("https://files/d1/v2.pdf", "not a design file");

    EXPECT_FALSE(refresh(design));
    EXPECT_TRUE(h.diagnosed("Pinned copy of d1 not refreshed: pictures missing"));
    EXPECT_EQ(readFile(h.folderOf("d1") / "pdf.pdf"), "pdf v1");
}

}  // namespace
}  // namespace quorvel::documents
