#include "features/documents/data/offline_document_cache.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/design_format/design_file.h"
#include "core/preferences/fake_preferences_store.h"
#include "core/preferences/preferences_errors.h"
#include "features/documents/data/offline_document_files.h"
#include "features/documents/data/offline_file_io.h"
#include "features/documents/data/offline_local_time.h"
#include "features/documents/data/offline_test_support.h"

namespace quorvel::documents {
namespace {

using namespace offline_testing;
using Json = nlohmann::ordered_json;

class OfflineDocumentCacheTest : public ::testing::Test {
protected:
    CacheHarness h;
    std::unique_ptr<OfflineDocumentCache> cache = h.makeCache();

    bool cacheDocument(const Document& document) { return h.await(cache->cacheDocument(document)); }
    std::optional<Document> cached(const std::string& id) { return h.await(cache->getCachedDocument(id)); }
};

TEST_F(OfflineDocumentCacheTest, CachesALocalPayloadAndReadsItBackWithLocalPaths) {
    Document document = makeDocument("d1");
    document.pdfPath = h.source("Report.docx", "main file");
    document.mimeType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    document.imagePaths = {h.source("p0.png", "page 0"), h.source("p1", "page 1")};
    document.integrityHash = "hash-1";
    document.version = 3;

    ASSERT_TRUE(cacheDocument(document));

    const fs::path folder = h.folderOf("d1");
    EXPECT_EQ(readFile(folder / "pdf.docx"), "main file");
    EXPECT_EQ(readFile(folder / "image_0.png"), "page 0");
    EXPECT_EQ(readFile(folder / "image_1.jpg"), "page 1");

    const std::optional<Document> read = cached("d1");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pdfPath, (folder / "pdf.docx").string());
    EXPECT_EQ(read->imagePaths,
              std::vector<std::string>({(folder / "image_0.png").string(), (folder / "image_1.jpg").string()}));
    EXPECT_EQ(read->integrityHash, "hash-1");
    EXPECT_EQ(read->version, 3);
    EXPECT_EQ(read->title, document.title);
    EXPECT_TRUE(hasOfflineContent(*read));
    EXPECT_TRUE(h.await(cache->isDocumentCached("d1")));

    EXPECT_EQ(h.entry("offline_cache_payload_stamps")["d1"].dump(), R"({"integrity_hash":"hash-1","version":3})");
    EXPECT_EQ(h.entry("offline_cache_timestamps")["d1"], formatLocalTimestamp(kTestNow, h.zone));
    const Json snapshots = h.entry("offline_recovery_snapshots")["d1"];
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]["reason"], "offline_pin");
}

TEST_F(OfflineDocumentCacheTest, DownloadsPayloadsFromWebAddresses) {
    Document document = makeDocument("d1");
    document.pdfPath = "https://files/o/doc.pdf?alt=media";
    document.mimeType = "application/pdf";
    document.imagePaths = {"https://files/o/page.webp?alt=media"};
    h.web.serve(*document.pdfPath, "pdf bytes");
    h.web.serve(document.imagePaths[0], "webp bytes");

    ASSERT_TRUE(cacheDocument(document));
    EXPECT_EQ(readFile(h.folderOf("d1") / "pdf.pdf"), "pdf bytes");
    EXPECT_EQ(readFile(h.folderOf("d1") / "image_0.webp"), "webp bytes");
    EXPECT_EQ(h.web.closed, 2);
}

TEST_F(OfflineDocumentCacheTest, ARecordWithoutPayloadIsStoredButDoesNotResolve) {
    ASSERT_TRUE(cacheDocument(makeDocument("bare")));
    EXPECT_FALSE(fs::exists(h.folderOf("bare")));
    EXPECT_EQ(cached("bare"), std::nullopt);
    EXPECT_FALSE(h.await(cache->isDocumentCached("bare")));
    EXPECT_TRUE(h.entry("offline_cache_payload_stamps").contains("bare"));
    EXPECT_TRUE(h.entry("offline_cache_timestamps").contains("bare"));
    EXPECT_EQ(h.entry("offline_recovery_snapshots")["bare"].size(), 1u);
    EXPECT_EQ(h.await(cache->getCachedDocumentIds()), std::vector<std::string>({"bare"}));
}

TEST_F(OfflineDocumentCacheTest, APartialCopyKeepsTheRecordButNotTheStamp) {
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "main");
    document.imagePaths = {"https://files/missing.png"};
    document.integrityHash = "h2";

    EXPECT_FALSE(cacheDocument(document));
    EXPECT_TRUE(h.diagnosed("Incomplete offline cache for d1: 1/2 files copied"));
    EXPECT_TRUE(h.entry("offline_document_cache_metadata").contains("d1"));
    EXPECT_FALSE(h.entry("offline_cache_payload_stamps").contains("d1"));
    EXPECT_FALSE(h.entry("offline_cache_timestamps").contains("d1"));
    EXPECT_TRUE(fs::exists(h.folderOf("d1") / "pdf.pdf"));
    EXPECT_FALSE(h.await(cache->isDocumentCached("d1")));

    h.web.serve("https://files/missing.png", "now there");
    EXPECT_TRUE(cacheDocument(document));
    EXPECT_TRUE(h.await(cache->isDocumentCached("d1")));
}

TEST_F(OfflineDocumentCacheTest, AChangedMimeTypeReplacesStaleMainFiles) {
    writeFile(h.folderOf("d1") / "pdf.pdf", "old pdf");
    writeFile(h.folderOf("d1") / "pdf", "legacy main file");
    writeFile(h.folderOf("d1") / "pdf.pdf.part", "someone else's download");
    Document document = makeDocument("d1");
    document.pdfPath = h.source("new.docx", "docx");
    document.mimeType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

    ASSERT_TRUE(cacheDocument(document));
    EXPECT_TRUE(fs::exists(h.folderOf("d1") / "pdf.docx"));
    EXPECT_FALSE(fs::exists(h.folderOf("d1") / "pdf.pdf"));
    EXPECT_FALSE(fs::exists(h.folderOf("d1") / "pdf"));
    // Files being written are never taken for payload, so tidying leaves them alone.
    EXPECT_TRUE(fs::exists(h.folderOf("d1") / "pdf.pdf.part"));
}

TEST_F(OfflineDocumentCacheTest, ReadingRenamesAMainFileWhoseExtensionNoLongerMatches) {
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "bytes");
    document.mimeType = "application/pdf";
    ASSERT_TRUE(cacheDocument(document));

    document.mimeType = "text/plain";
    h.await(cache->updateCachedDocumentMetadata(document));
    const std::optional<Document> read = cached("d1");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pdfPath, (h.folderOf("d1") / "pdf.txt").string());
    EXPECT_FALSE(fs::exists(h.folderOf("d1") / "pdf.pdf"));
    EXPECT_EQ(readFile(h.folderOf("d1") / "pdf.txt"), "bytes");
}

TEST_F(OfflineDocumentCacheTest, PageImagesReadBackInPageOrder) {
    Document document = makeDocument("d1");
    for (int page = 0; page < 12; ++page) {
        document.imagePaths.push_back(h.source("p" + std::to_string(page) + ".png", "page " + std::to_string(page)));
    }
    ASSERT_TRUE(cacheDocument(document));
    const std::optional<Document> read = cached("d1");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->imagePaths.size(), 12u);
    for (std::size_t page = 0; page < 12; ++page) {
        EXPECT_EQ(readFile(read->imagePaths[page]), "page " + std::to_string(page)) << page;
    }
}

TEST_F(OfflineDocumentCacheTest, AFolderWithOnlyPartFilesLeftByACrashDoesNotResolve) {
    Document document = makeDocument("d1");
    document.pdfPath = "https://files/doc.pdf";
    document.imagePaths = {"https://files/p.png"};
    h.await(cache->updateCachedDocumentMetadata(document));
    // A download that was cut off by the end of the process.
    writeFile(h.folderOf("d1") / "pdf.pdf.part", "half");
    writeFile(h.folderOf("d1") / "image_0.png.part", "half");

    EXPECT_EQ(cached("d1"), std::nullopt);
    EXPECT_FALSE(h.await(cache->isDocumentCached("d1")));

    h.web.serve("https://files/doc.pdf", "whole pdf");
    h.web.serve("https://files/p.png", "whole page");
    ASSERT_TRUE(cacheDocument(document));
    EXPECT_FALSE(fs::exists(h.folderOf("d1") / "image_0.png.part"));
    EXPECT_FALSE(fs::exists(h.folderOf("d1") / "pdf.pdf.part"));
    const std::optional<Document> read = cached("d1");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(readFile(*read->pdfPath), "whole pdf");
}

TEST_F(OfflineDocumentCacheTest, DocumentsOfAnotherUserNeverAppearInTheListing) {
    for (const auto& [id, user] : std::vector<std::pair<std::string, std::string>>{
             {"a1", "user-a"}, {"b1", "user-b"}, {"a2", "user-a"}}) {
        Document document = makeDocument(id, user);
        document.pdfPath = h.source(id + ".pdf", id);
        ASSERT_TRUE(cacheDocument(document)) << id;
    }
    auto idsOf = [](const std::vector<Document>& documents) {
        std::vector<std::string> ids;
        for (const Document& document : documents) {
            ids.push_back(document.id);
        }
        return ids;
    };
    EXPECT_EQ(idsOf(h.await(cache->getAllCachedDocuments("user-a"))), std::vector<std::string>({"a1", "a2"}));
    EXPECT_EQ(idsOf(h.await(cache->getAllCachedDocuments("user-b"))), std::vector<std::string>({"b1"}));
    EXPECT_TRUE(h.await(cache->getAllCachedDocuments("user-c")).empty());
    EXPECT_TRUE(h.await(cache->getAllCachedDocuments("")).empty());
}

TEST_F(OfflineDocumentCacheTest, LongTextsAreStoredSealedAndReadAsNullWithoutTheKey) {
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "x");
    document.rawText = "the secret text";
    document.aiSummary = "a summary";
    document.aiExplanation = "";
    ASSERT_TRUE(cacheDocument(document));

    const Json stored = h.entry("offline_document_cache_metadata")["d1"];
    EXPECT_TRUE(stored["raw_text"].get<std::string>().starts_with("v1."));
    EXPECT_TRUE(stored["ai_summary"].get<std::string>().starts_with("v1."));
    EXPECT_EQ(stored["ai_explanation"], "");
    EXPECT_EQ(h.entry("offline_document_cache_metadata").dump().find("secret"), std::string::npos);
    EXPECT_EQ(h.entry("offline_recovery_snapshots").dump().find("secret"), std::string::npos);

    std::optional<Document> read = cached("d1");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rawText, "the secret text");
    EXPECT_EQ(read->aiSummary, "a summary");

    h.sealer.setKeyLoaded(false);
    read = cached("d1");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rawText, std::nullopt);
    EXPECT_EQ(read->aiSummary, std::nullopt);
    EXPECT_EQ(read->aiExplanation, "");
    EXPECT_EQ(read->title, document.title);
}

TEST_F(OfflineDocumentCacheTest, WithoutAKeyRecordsAreKeptInTheClear) {
    h.sealer.setKeyLoaded(false);
    Document document = makeDocument("d1");
    document.rawText = "plain";
    h.await(cache->updateCachedDocumentMetadata(document));
    EXPECT_EQ(h.entry("offline_document_cache_metadata")["d1"]["raw_text"], "plain");
}

TEST_F(OfflineDocumentCacheTest, ASealedTextThatDoesNotOpenReadsAsNull) {
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "x");
    ASSERT_TRUE(cacheDocument(document));
    Json metadata = h.entry("offline_document_cache_metadata");
    metadata["d1"]["raw_text"] = "v1.AAAAAAAAAAAAAAAA.AAAA";
    h.setEntry("offline_document_cache_metadata", metadata.dump());
    const std::optional<Document> read = cached("d1");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rawText, std::nullopt);
}

TEST_F(OfflineDocumentCacheTest, CorruptPreferenceEntriesReadAsEmpty) {
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "x");
    ASSERT_TRUE(cacheDocument(document));

    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"not json", "{not json"},
        {"an array", "[1,2]"},
        {"a string", "\"text\""},
        {"deeply nested", std::string(10000, '[') + std::string(10000, ']')},
    };
    for (const Case& row : cases) {
        h.setEntry("offline_document_cache_metadata", row.text);
        EXPECT_EQ(cached("d1"), std::nullopt) << row.name;
        EXPECT_FALSE(h.await(cache->isDocumentCached("d1"))) << row.name;
        EXPECT_TRUE(h.await(cache->getAllCachedDocuments("user-a")).empty()) << row.name;
        EXPECT_TRUE(h.await(cache->getCachedDocumentIds()).empty()) << row.name;
        // Writers refuse to build on a damaged entry and leave it as it was.
        EXPECT_FALSE(cacheDocument(document)) << row.name;
        h.await(cache->updateCachedDocumentMetadata(document));
        EXPECT_EQ(std::get<std::string>(h.preferences.values().at("offline_document_cache_metadata")), row.text)
            << row.name;
    }
    EXPECT_TRUE(h.diagnosed("Error getting cached document IDs: "));

    // Values of another type than the store's text are damaged entries too.
    h.await(h.preferences.setInt("offline_document_cache_metadata", 5));
    EXPECT_EQ(cached("d1"), std::nullopt);
    h.await(h.preferences.setString("pinned_offline_ids", "d1"));
    EXPECT_TRUE(h.await(cache->pinnedDocumentIds()).empty());
    h.setEntry("offline_recovery_snapshots", "garbage");
    EXPECT_TRUE(h.await(cache->getRecoverySnapshots("d1")).empty());
    EXPECT_EQ(h.await(cache->restoreRecoverySnapshot("d1", "1")), std::nullopt);
}

TEST_F(OfflineDocumentCacheTest, AnUnreadableRecordIsSkippedAndTheOthersListed) {
    Document document = makeDocument("good");
    document.pdfPath = h.source("a.pdf", "x");
    ASSERT_TRUE(cacheDocument(document));
    Json metadata = h.entry("offline_document_cache_metadata");
    metadata["bad"] = Json::parse(R"({"id": "bad", "user_id": 5})");
    h.setEntry("offline_document_cache_metadata", metadata.dump());
    // A damaged stamp map does not stop reading either.
    h.setEntry("offline_cache_payload_stamps", "{]");

    const std::vector<Document> all = h.await(cache->getAllCachedDocuments("user-a"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, "good");
    EXPECT_TRUE(h.diagnosed("Error parsing cached document bad: "));
    EXPECT_EQ(cached("bad"), std::nullopt);
    EXPECT_TRUE(h.diagnosed("Error getting cached document bad: "));
}

TEST_F(OfflineDocumentCacheTest, ANewerRecordReadsWithThePayloadsOwnRevision) {
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "x");
    document.integrityHash = "h1";
    document.version = 1;
    ASSERT_TRUE(cacheDocument(document));

    Document newer = document;
    newer.title = "Renamed";
    newer.integrityHash = "h2";
    newer.version = 2;
    h.clock.set(kTestNow + std::chrono::hours(1));
    h.await(cache->updateCachedDocumentMetadata(newer));

    const std::optional<Document> read = cached("d1");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->title, "Renamed");
    EXPECT_EQ(read->integrityHash, "h1");
    EXPECT_EQ(read->version, 1);
    EXPECT_EQ(h.entry("offline_cache_timestamps")["d1"],
              formatLocalTimestamp(kTestNow + std::chrono::hours(1), h.zone));
}

TEST_F(OfflineDocumentCacheTest, ARecordCachedBeforeStampsExistedKeepsItsRevision) {
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "x");
    document.integrityHash = "old-hash";
    document.version = 4;
    ASSERT_TRUE(cacheDocument(document));
    Json stamps = h.entry("offline_cache_payload_stamps");
    stamps.erase("d1");
    h.setEntry("offline_cache_payload_stamps", stamps.dump());

    Document newer = document;
    newer.integrityHash = "new-hash";
    newer.version = 5;
    h.await(cache->updateCachedDocumentMetadata(newer));
    EXPECT_EQ(h.entry("offline_cache_payload_stamps")["d1"].dump(), R"({"integrity_hash":"old-hash","version":4})");
    EXPECT_EQ(cached("d1")->version, 4);
}

TEST_F(OfflineDocumentCacheTest, ReplacingTheMainFileWritesInPlaceAndStampsItsHash) {
    const std::vector<std::uint8_t> bytes = bytesOf("replacement");
    // A crash left a half-written replacement behind.
    writeFile(h.folderOf("new") / "pdf.pdf.part", "half");
    EXPECT_TRUE(h.await(cache->replaceCachedPdf("new", bytes)));
    EXPECT_EQ(readFile(h.folderOf("new") / "pdf.pdf"), "replacement");
    EXPECT_FALSE(fs::exists(h.folderOf("new") / "pdf.pdf.part"));
    EXPECT_EQ(h.entry("offline_cache_payload_stamps")["new"]["integrity_hash"], sha256Hex(bytes));
    EXPECT_TRUE(h.entry("offline_cache_payload_stamps")["new"]["version"].is_null());
    EXPECT_TRUE(h.entry("offline_cache_timestamps").contains("new"));

    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.docx", "docx v1");
    document.mimeType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    ASSERT_TRUE(cacheDocument(document));
    EXPECT_TRUE(h.await(cache->replaceCachedPdf("d1", bytesOf("docx v2"))));
    EXPECT_EQ(readFile(h.folderOf("d1") / "pdf.docx"), "docx v2");
    EXPECT_FALSE(fs::exists(h.folderOf("d1") / "pdf.pdf"));
}

TEST_F(OfflineDocumentCacheTest, KeepingTheOriginalKeepsTheFirstOneForGood) {
    EXPECT_TRUE(h.await(cache->keepOriginal("none")));

    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.docx", "version 1");
    document.mimeType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    ASSERT_TRUE(cacheDocument(document));
    writeFile(h.folderOf("d1") / "original.docx.part", "left by a crash");

    EXPECT_TRUE(h.await(cache->keepOriginal("d1")));
    EXPECT_EQ(readFile(h.folderOf("d1") / "original.docx"), "version 1");
    EXPECT_FALSE(fs::exists(h.folderOf("d1") / "original.docx.part"));

    ASSERT_TRUE(h.await(cache->replaceCachedPdf("d1", bytesOf("version 2"))));
    EXPECT_TRUE(h.await(cache->keepOriginal("d1")));
    EXPECT_EQ(readFile(h.folderOf("d1") / "original.docx"), "version 1");
}

TEST_F(OfflineDocumentCacheTest, RemovingForgetsEverythingButThePin) {
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "x");
    ASSERT_TRUE(cacheDocument(document));
    Document other = makeDocument("d2");
    other.pdfPath = h.source("b.pdf", "y");
    ASSERT_TRUE(cacheDocument(other));
    h.pin({"d1"});

    h.await(cache->removeFromCache("d1"));
    for (const char* key : {"offline_document_cache_metadata", "offline_cache_payload_stamps",
                            "offline_cache_timestamps", "offline_recovery_snapshots"}) {
        EXPECT_FALSE(h.entry(key).contains("d1")) << key;
        EXPECT_TRUE(h.entry(key).contains("d2")) << key;
    }
    EXPECT_FALSE(fs::exists(h.folderOf("d1")));
    EXPECT_TRUE(fs::exists(h.folderOf("d2")));
    EXPECT_EQ(h.await(cache->pinnedDocumentIds()), std::set<std::string>({"d1"}));
}

TEST_F(OfflineDocumentCacheTest, IdsThatAreNoFolderNameAreRefused) {
    const fs::path outside = h.documents.path() / "victim";
    writeFile(outside / "pdf.pdf", "keep me");
    for (const std::string id : {"../victim", "", "..", "a/b"}) {
        Document document = makeDocument(id);
        document.pdfPath = h.source("a.pdf", "x");
        EXPECT_FALSE(cacheDocument(document)) << id;
        EXPECT_FALSE(h.await(cache->replaceCachedPdf(id, bytesOf("evil")))) << id;
        h.await(cache->removeFromCache(id));
    }
    EXPECT_EQ(readFile(outside / "pdf.pdf"), "keep me");
}

TEST_F(OfflineDocumentCacheTest, WritersRunOneAtATimeAcrossInstancesInCallOrder) {
    std::unique_ptr<OfflineDocumentCache> second = h.makeCache();
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "x");

    Future<bool> cached1 = cache->cacheDocument(document);
    Future<void> removed = second->removeFromCache("d1");
    h.await(removed);
    EXPECT_TRUE(cached1.value());
    EXPECT_FALSE(h.await(cache->isDocumentCached("d1")));

    Future<void> removedFirst = second->removeFromCache("d1");
    Future<bool> cachedAfter = cache->cacheDocument(document);
    EXPECT_TRUE(h.await(cachedAfter));
    EXPECT_TRUE(removedFirst.isReady());
    EXPECT_TRUE(h.await(second->isDocumentCached("d1")));
}

TEST_F(OfflineDocumentCacheTest, AFailingWriterStillReleasesTheLock) {
    FakePreferencesStore failing(h.scheduler);
    failing.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    std::unique_ptr<OfflineDocumentCache> broken = h.makeCache(&failing);
    Document document = makeDocument("d1");
    document.pdfPath = h.source("a.pdf", "x");

    Future<bool> failed = broken->cacheDocument(document);
    Future<bool> next = cache->cacheDocument(document);
    EXPECT_TRUE(h.await(next));
    EXPECT_FALSE(failed.value());
    EXPECT_TRUE(h.diagnosed("Error caching document d1: "));
    EXPECT_FALSE(h.shared.lock().isHeld());
}

TEST_F(OfflineDocumentCacheTest, APinListFromAFailingStoreFails) {
    FakePreferencesStore failing(h.scheduler);
    failing.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
    std::unique_ptr<OfflineDocumentCache> broken = h.makeCache(&failing);
    EXPECT_THROW(h.await(broken->pinnedDocumentIds()), PreferencesStoreError);
    // Everything else turns the failure into its empty result.
    EXPECT_EQ(h.await(broken->getCachedDocument("d1")), std::nullopt);
    EXPECT_TRUE(h.await(broken->getCachedDocumentIds()).empty());
}

std::string pictureHash(std::string_view bytes) {
    return sha256Hex(bytesOf(bytes));
}

std::string designFile(const std::vector<std::string>& pictures) {
    std::vector<design_format::DesignFileAsset> assets;
    for (const std::string& picture : pictures) {
        assets.push_back({pictureHash(picture), "image/png", static_cast<std::int64_t>(picture.size())});
    }
    const std::vector<std::uint8_t> bytes =
        design_format::DesignFile(nlohmann::ordered_json{{"schemaVersion", 1}, {"pages", nlohmann::ordered_json::array()}},
                                  assets)
            .encode();
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(OfflineDocumentCacheTest, ADesignKeepsItsPicturesBesideIt) {
    Document document = makeDocument("design");
    document.pdfPath = h.source("poster.qvdesign", designFile({"red", "blue", "green"}));
    document.mimeType = "application/vnd.quorvel.design+json";
    const fs::path assets = h.folderOf("design") / "assets";
    writeFile(assets / pictureHash("red"), "red");                  // already kept
    writeFile(assets / pictureHash("blue"), "damaged");             // wrong bytes: fetched again
    h.storage.put("users/user-a/documents/design/assets/" + pictureHash("blue"), "blue");
    h.storage.put("users/user-a/documents/design/assets/" + pictureHash("green"), "not green");

    EXPECT_FALSE(cacheDocument(document));
    EXPECT_TRUE(h.diagnosed("Picture " + pictureHash("green") + " of design not kept"));
    EXPECT_TRUE(h.diagnosed("Incomplete offline cache for design: 3/4 files copied"));
    EXPECT_EQ(readFile(assets / pictureHash("blue")), "blue");
    EXPECT_FALSE(fs::exists(assets / pictureHash("green")));
    EXPECT_EQ(h.storage.lastMaxSize, 26'214'400);
    EXPECT_EQ(h.storage.reads.size(), 2u);

    h.storage.put("users/user-a/documents/design/assets/" + pictureHash("green"), "green");
    EXPECT_TRUE(cacheDocument(document));
    EXPECT_EQ(h.storage.reads.size(), 3u);  // only the missing picture is fetched

    const auto path = h.await(cache->cachedDesignAssetPath("design", pictureHash("green")));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(readFile(*path), "green");
    EXPECT_EQ(h.await(cache->cachedDesignAssetPath("design", pictureHash("other"))), std::nullopt);
    EXPECT_EQ(h.await(cache->cachedDesignAssetPath("design", "../../secret")), std::nullopt);
    EXPECT_EQ(h.await(cache->cachedDesignAssetPath("design", "ABC")), std::nullopt);
}

TEST_F(OfflineDocumentCacheTest, ADesignThatIsNotReadableCountsAsMissingAPicture) {
    Document document = makeDocument("design");
    document.pdfPath = h.source("broken.qvdesign", "not a design");
    EXPECT_FALSE(cacheDocument(document));
    EXPECT_TRUE(h.diagnosed("Design design not readable for its pictures: "));
    EXPECT_TRUE(h.diagnosed("Incomplete offline cache for design: 1/2 files copied"));
}

struct ContentCase {
    const char* name;
    std::optional<std::string> pdfPath;
    std::vector<std::string> imagePaths;
    bool expected;
};

TEST(OfflineDocumentFilesTest, HasOfflineContentLooksForFilesOnThisDevice) {
    TempFolder folder;
    const std::string file = (folder.path() / "a.pdf").string();
    writeFile(file, "x");
    const std::string missing = (folder.path() / "gone.pdf").string();
    const ContentCase cases[] = {
        {"local main file", file, {}, true},
        {"missing main file", missing, {file}, false},
        {"web main file, local image", "https://h/a.pdf", {file}, true},
        {"no main file, web images", std::nullopt, {"https://h/p.png"}, false},
        {"no main file, missing then local image", std::nullopt, {missing, file}, true},
        {"nothing", std::nullopt, {}, false},
    };
    for (const ContentCase& row : cases) {
        Document document = makeDocument("d");
        document.pdfPath = row.pdfPath;
        document.imagePaths = row.imagePaths;
        EXPECT_EQ(hasOfflineContent(document), row.expected) << row.name;
    }
}

TEST(OfflineDocumentFilesTest, DesignDocumentsByMimeTypeElseByExtension) {
    Document document = makeDocument("d");
    document.mimeType = "Application/VND.quorvel.design+json; v=1";
    EXPECT_TRUE(isDesignDocumentRecord(document));
    document.mimeType = "application/pdf";
    document.pdfPath = "/x/a.qvdesign";
    EXPECT_FALSE(isDesignDocumentRecord(document));
    document.mimeType = std::nullopt;
    EXPECT_TRUE(isDesignDocumentRecord(document));
    document.mimeType = "application/octet-stream";
    document.pdfPath = "https://h/o/a.qvdesign?alt=media";
    EXPECT_TRUE(isDesignDocumentRecord(document));
    document.pdfPath = "/x/a.pdf";
    EXPECT_FALSE(isDesignDocumentRecord(document));
}

}  // namespace
}  // namespace quorvel::documents
