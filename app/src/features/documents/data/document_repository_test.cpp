#include "features/documents/data/document_repository.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/documents/data/repository_test_support.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono_literals;
using repository_testing::Device;
using repository_testing::RepositoryWorld;
using repository_testing::TestableRepository;
using repository_testing::kTestNow;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

std::vector<std::string> idsOf(const std::vector<Document>& documents) {
    std::vector<std::string> ids;
    for (const Document& document : documents) {
        ids.push_back(document.id);
    }
    return ids;
}

// Everything one listener of a live list heard.
struct Heard {
    std::vector<std::vector<Document>> lists;
    int errors = 0;
    bool done = false;
    Subscription subscription;
};

std::unique_ptr<Heard> listenTo(DocumentRepository& repository) {
    auto heard = std::make_unique<Heard>();
    Heard* sink = heard.get();
    heard->subscription = repository.watchDocuments().listen(
        [sink](const std::vector<Document>& list) { sink->lists.push_back(list); },
        [sink](const std::exception_ptr&) { ++sink->errors; }, [sink] { sink->done = true; });
    return heard;
}

class DocumentRepositoryTest : public ::testing::Test {
protected:
    template <class T>
    T await(const Future<T>& future) {
        return repository_testing::settle(world.scheduler, future);
    }

    // Caches `document` on alice's device with a local main file.
    Document cacheOnAlice(Document document) {
        document.pdfPath = world.alice.localFile(document.id + ".pdf");
        EXPECT_TRUE(await(world.alice.cache->cacheDocument(document))) << document.id;
        return document;
    }

    RepositoryWorld world;
    TestableRepository& alice = *world.alice.repository;
    TestableRepository& bob = *world.bob.repository;
};

// ---- Signed out ---------------------------------------------------------------------------------

TEST_F(DocumentRepositoryTest, SignedOutReadsFailAndTheLiveListIsOneEmptyList) {
    Device carol(world.scheduler, world.clock, world.server, "carol", world.sealer);

    EXPECT_EQ(await(carol.repository->getDocumentsPage()).failure(), "User not authenticated");
    EXPECT_EQ(await(carol.repository->getDocument("d1")).failure(), "User not authenticated");

    const auto heard = listenTo(*carol.repository);
    world.scheduler.runUntilIdle();
    ASSERT_EQ(heard->lists.size(), 1U);
    EXPECT_THAT(heard->lists[0], IsEmpty());
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(heard->errors, 0);
}

// ---- Paging -------------------------------------------------------------------------------------

TEST(DocumentRepositoryPaging, PagesOf200WithCursorsAndTrashedRecordsHidden) {
    struct Case {
        const char* name;
        int records;
        int trashed;  // the newest ones
        bool firstHasCursor;
        std::size_t firstPage;
        std::size_t secondPage;
    };
    const std::vector<Case> cases = {
        {"199 records: one page", 199, 0, false, 199, 0},
        {"exactly 200: a cursor to an empty page", 200, 0, true, 200, 0},
        {"201 records: two pages", 201, 0, true, 200, 1},
        {"trashed records count for the cursor", 200, 3, true, 197, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RepositoryWorld world;
        std::vector<Document> records;
        std::vector<std::string> expected;
        for (int i = 0; i < row.records; ++i) {
            Document document = world.record("r" + std::to_string(1000 + i), world.aliceUid, i);
            document.isDeleted = i < row.trashed;
            if (!document.isDeleted) {
                expected.push_back(document.id);
            }
            records.push_back(document);
        }
        world.putRecords(records);
        // Someone else's records never show.
        world.putRecords({world.record("bob-1", world.bobUid)});

        DocumentRepository& repository = *world.alice.repository;
        const auto first = repository_testing::settle(world.scheduler, repository.getDocumentsPage());
        ASSERT_TRUE(first.ok()) << first.failure();
        EXPECT_EQ(first.value().documents.size(), row.firstPage);
        EXPECT_EQ(first.value().nextCursor.has_value(), row.firstHasCursor);
        std::vector<std::string> listed = idsOf(first.value().documents);
        if (first.value().nextCursor) {
            EXPECT_EQ(first.value().nextCursor->lastSnapshot.reference.id(), "r1199") << "the last record, read or not";
            const auto second =
                repository_testing::settle(world.scheduler, repository.getDocumentsPage(first.value().nextCursor));
            ASSERT_TRUE(second.ok()) << second.failure();
            EXPECT_EQ(second.value().documents.size(), row.secondPage);
            EXPECT_FALSE(second.value().nextCursor.has_value());
            for (const std::string& id : idsOf(second.value().documents)) {
                listed.push_back(id);
            }
        }
        EXPECT_EQ(listed, expected) << "newest first, trashed left out, nothing twice";
    }
}

TEST_F(DocumentRepositoryTest, FirstPageAppendsLocalOnlyCopiesTheCloudDidNotReturn) {
    std::vector<Document> records;
    for (int i = 0; i < 200; ++i) {
        records.push_back(world.record("r" + std::to_string(1000 + i), world.aliceUid, i + 10));
    }
    records[5].isDeleted = true;  // r1005, also a local-only copy below
    world.putRecords(records);

    Document waiting = world.record("local-1", world.aliceUid, 1);
    waiting.status = DocumentStatus::localOnly;
    cacheOnAlice(waiting);
    Document trashedInCloud = world.record("r1005", world.aliceUid, 15);
    trashedInCloud.status = DocumentStatus::localOnly;
    cacheOnAlice(trashedInCloud);
    Document uploaded = world.record("cached-done", world.aliceUid, 2);
    cacheOnAlice(uploaded);
    Document trashedLocal = world.record("local-trashed", world.aliceUid, 3);
    trashedLocal.status = DocumentStatus::localOnly;
    trashedLocal.isDeleted = true;
    cacheOnAlice(trashedLocal);

    const auto first = await(alice.getDocumentsPage());
    ASSERT_TRUE(first.ok()) << first.failure();
    const std::vector<std::string> ids = idsOf(first.value().documents);
    ASSERT_EQ(ids.size(), 200U);
    EXPECT_EQ(ids.front(), "r1000");
    EXPECT_EQ(ids.back(), "local-1") << "after the cloud documents";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "r1005"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "cached-done"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "local-trashed"), 0);
    ASSERT_TRUE(first.value().nextCursor);

    const auto second = await(alice.getDocumentsPage(first.value().nextCursor));
    ASSERT_TRUE(second.ok()) << second.failure();
    EXPECT_THAT(second.value().documents, IsEmpty()) << "later pages never carry cached documents";
}

// ---- One document -------------------------------------------------------------------------------

TEST_F(DocumentRepositoryTest, OwnDocumentIsReadOpenedAndItsViewRecorded) {
    Document lease = world.record("lease", world.aliceUid);
    lease.title = "Lease";
    lease.rawText = "rent is due monthly";
    lease.metadata = DocumentMap{{"orgId", "org-7"}};
    world.putRecords({lease});

    const auto read = await(alice.getDocument("lease"));
    ASSERT_TRUE(read.ok()) << read.failure();
    EXPECT_EQ(read.value().title, "Lease");
    EXPECT_EQ(read.value().rawText, "rent is due monthly");

    const auto events = await(world.alice.audit.listEvents(std::string("lease"), 10));
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].action, DocumentAccessAction::view);
    EXPECT_EQ(events[0].actorId, world.aliceUid);
    EXPECT_EQ(events[0].orgId, "org-7");
}

TEST_F(DocumentRepositoryTest, TrashedRecordsAreHiddenEverywhere) {
    Document kept = world.record("kept", world.aliceUid, 2);
    Document trashed = world.record("trashed", world.aliceUid, 1);
    trashed.isDeleted = true;
    world.putRecords({kept, trashed});

    EXPECT_EQ(await(alice.getDocument("trashed")).failure(), "Document not found");
    EXPECT_THAT(idsOf(await(alice.getDocumentsPage()).value().documents), ElementsAre("kept"));

    const auto heard = listenTo(alice);
    world.scheduler.runUntilIdle();
    ASSERT_FALSE(heard->lists.empty());
    EXPECT_THAT(idsOf(heard->lists.back()), ElementsAre("kept"));
}

TEST_F(DocumentRepositoryTest, AnotherAccountReadsADocumentOnlyOnceAShareGrantsIt) {
    Document lease = world.record("lease", world.aliceUid);
    lease.title = "Lease";
    lease.rawText = "sealed in the cloud";
    world.putRecords({lease});

    EXPECT_EQ(await(bob.getDocument("lease")).failure(), "Document not found");
    EXPECT_THAT(await(bob.getDocumentsPage()).value().documents, IsEmpty());

    world.putServerRecord("shares/s1", cloud::CloudMap{{"ownerUserId", world.aliceUid},
                                                       {"sharedWithEmail", "bob@example.com"},
                                                       {"documentId", "lease"},
                                                       {"status", "active"},
                                                       {"permission", "view"}});
    const auto shared = await(bob.getDocument("lease"));
    ASSERT_TRUE(shared.ok()) << shared.failure();
    EXPECT_EQ(shared.value().title, "Lease");
    EXPECT_EQ(shared.value().userId, world.aliceUid);
    EXPECT_FALSE(shared.value().rawText.has_value()) << "a collaborator never opens the owner's sealed text";

    Document gone = world.record("gone", world.aliceUid);
    gone.isDeleted = true;
    world.putRecords({gone});
    world.putServerRecord("shares/s2", cloud::CloudMap{{"ownerUserId", world.aliceUid},
                                                       {"sharedWithEmail", "bob@example.com"},
                                                       {"documentId", "gone"},
                                                       {"status", "active"},
                                                       {"permission", "edit"}});
    EXPECT_EQ(await(bob.getDocument("gone")).failure(), "Document not found") << "a shared record in the trash";
}

TEST_F(DocumentRepositoryTest, OfflineReadsComeFromTheCaches) {
    Document report = world.record("report", world.aliceUid, 5);
    report.pdfPath = "https://files.example/report.pdf";
    report.updatedAt = kTestNow - 1min;
    report.version = 3;
    world.putRecords({report});
    Document copy = report;
    cacheOnAlice(copy);
    Document neverUploaded = world.record("never-uploaded", world.aliceUid, 1);
    neverUploaded.status = DocumentStatus::localOnly;
    cacheOnAlice(neverUploaded);

    // Online once, so that the client keeps the page in its cache.
    const auto online = await(alice.getDocumentsPage());
    ASSERT_TRUE(online.ok()) << online.failure();
    EXPECT_THAT(idsOf(online.value().documents), ElementsAre("report", "never-uploaded"));

    world.alice.client->reachability().setUnreachable(true);
    world.alice.connectivity.answerChecksWith({ConnectionKind::none});

    const auto offline = await(alice.getDocumentsPage());
    ASSERT_TRUE(offline.ok()) << offline.failure();
    EXPECT_THAT(idsOf(offline.value().documents), ElementsAre("report", "never-uploaded"));

    const auto read = await(alice.getDocument("report"));
    ASSERT_TRUE(read.ok()) << read.failure();
    ASSERT_TRUE(read.value().pdfPath);
    EXPECT_THAT(*read.value().pdfPath, StartsWith(world.alice.cache->cacheRoot().string()))
        << "the current offline copy's file, not the cloud address";
    EXPECT_EQ(read.value().version, 3);

    const auto local = await(alice.getDocument("never-uploaded"));
    ASSERT_TRUE(local.ok()) << local.failure();
    EXPECT_EQ(local.value().status, DocumentStatus::localOnly);
}

TEST_F(DocumentRepositoryTest, DocumentOnlyOnThisDeviceIsReturnedOnline) {
    Document waiting = world.record("waiting", world.aliceUid);
    waiting.status = DocumentStatus::localOnly;
    cacheOnAlice(waiting);

    const auto read = await(alice.getDocument("waiting"));
    ASSERT_TRUE(read.ok()) << read.failure();
    EXPECT_EQ(read.value().id, "waiting");
    // Nobody else reads it: bob's device has no copy and the cloud no record.
    EXPECT_EQ(await(bob.getDocument("waiting")).failure(), "Document not found");
}

TEST_F(DocumentRepositoryTest, AuthoritativeReadReplacesAStaleCachedRecord) {
    Document report = world.record("report", world.aliceUid, 5);
    report.version = 1;
    report.updatedAt = kTestNow - 10min;
    cacheOnAlice(report);
    Document newer = report;
    newer.version = 2;
    newer.updatedAt = kTestNow;
    newer.title = "Report v2";
    newer.pdfPath = "https://files.example/report-v2.pdf";
    world.putRecords({newer});

    const auto read = await(alice.getDocument("report"));
    ASSERT_TRUE(read.ok()) << read.failure();
    EXPECT_EQ(read.value().pdfPath, "https://files.example/report-v2.pdf") << "a stale copy's file is not shown";
    const auto cached = await(world.alice.cache->getCachedDocument("report"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->title, "Report v2");
}

TEST_F(DocumentRepositoryTest, LogAccessHandsTheEventToTheAudit) {
    await(alice.logAccess(DocumentAccessAction::download, "lease",
                          {.orgId = "org-1", .details = cloud::CloudMap{{"format", "pdf"}}}));
    const auto events = await(world.alice.audit.listEvents(std::string("lease"), 10));
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].action, DocumentAccessAction::download);
    EXPECT_EQ(events[0].orgId, "org-1");
    ASSERT_TRUE(events[0].details);
    EXPECT_EQ(events[0].details->at("format"), cloud::CloudValue("pdf"));
}

TEST_F(DocumentRepositoryTest, AuthoritativeReadsHandFlaggedRecordsToTheReindexHooks) {
    std::vector<std::string> scheduled;
    std::vector<std::vector<std::string>> handed;
    alice.setTextReindexHooks(
        {.reindexFlagged =
             [&](const std::vector<cloud::CloudDocumentSnapshot>& records, const std::string& userId) {
                 EXPECT_EQ(userId, world.aliceUid);
                 std::vector<std::string> ids;
                 for (const auto& record : records) {
                     ids.emplace_back(record.reference.id());
                 }
                 handed.push_back(ids);
             },
         .scheduleReindex = [&](const std::string& documentId) { scheduled.push_back(documentId); }});
    cloud::CloudMap flagged = world.record("flagged", world.aliceUid).toFirestore(world.sealer);
    flagged["textNeedsReindex"] = true;
    world.putServerRecord("documents/flagged", flagged);
    world.putRecords({world.record("plain", world.aliceUid, 1)});

    ASSERT_TRUE(await(alice.getDocument("flagged")).ok());
    ASSERT_TRUE(await(alice.getDocument("plain")).ok());
    EXPECT_THAT(scheduled, ElementsAre("flagged"));

    const auto heard = listenTo(alice);
    world.scheduler.runUntilIdle();
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_THAT(handed[0], ElementsAre("flagged", "plain")) << "the hook picks the flagged ones";

    // Served from the client's cache while the system reports no network: not authoritative.
    world.alice.client->reachability().setUnreachable(true);
    world.alice.connectivity.answerChecksWith({ConnectionKind::none});
    ASSERT_TRUE(await(alice.getDocument("flagged")).ok());
    EXPECT_THAT(scheduled, ElementsAre("flagged"));
}

// ---- Live list ----------------------------------------------------------------------------------

TEST_F(DocumentRepositoryTest, LiveListShowsCachedCopiesFirstThenTheMergedCloudList) {
    Document old = world.record("old", world.aliceUid, 10);
    old.pdfPath = "https://files.example/old.pdf";
    old.updatedAt = kTestNow - 20min;
    Document recent = world.record("recent", world.aliceUid, 5);
    Document trashed = world.record("trashed", world.aliceUid, 4);
    trashed.isDeleted = true;
    world.putRecords({old, recent, trashed});
    const Document oldCopy = cacheOnAlice(old);
    Document waiting = world.record("waiting", world.aliceUid, 1);
    waiting.status = DocumentStatus::localOnly;
    cacheOnAlice(waiting);
    Document goneFromCloud = world.record("gone", world.aliceUid, 7);
    cacheOnAlice(goneFromCloud);

    const auto heard = listenTo(alice);
    world.scheduler.runUntilIdle();
    ASSERT_GE(heard->lists.size(), 2U);
    EXPECT_THAT(idsOf(heard->lists[0]), ElementsAre("old", "waiting", "gone")) << "the cache, in its order";
    const std::vector<Document>& merged = heard->lists[1];
    EXPECT_THAT(idsOf(merged), ElementsAre("waiting", "recent", "gone", "old")) << "newest first";
    EXPECT_THAT(*merged.back().pdfPath, StartsWith(world.alice.cache->cacheRoot().string()));

    Document added = world.record("added", world.aliceUid, 0);
    ASSERT_NO_THROW(await(world.alice.client->database().set(cloud::DocumentReference("documents/added"),
                                                             added.toFirestore(world.sealer))));
    world.scheduler.runUntilIdle();
    EXPECT_THAT(idsOf(heard->lists.back()), ElementsAre("added", "waiting", "recent", "gone", "old"));
    EXPECT_FALSE(heard->done);
    EXPECT_EQ(heard->errors, 0);
}

TEST_F(DocumentRepositoryTest, LiveListEndsQuietlyWhenTheCloudQueryFails) {
    world.alice.database.failLiveQueries = true;
    {
        SCOPED_TRACE("empty cache: one empty list");
        const auto heard = listenTo(alice);
        world.scheduler.runUntilIdle();
        ASSERT_EQ(heard->lists.size(), 1U);
        EXPECT_THAT(heard->lists[0], IsEmpty());
        EXPECT_TRUE(heard->done);
        EXPECT_EQ(heard->errors, 0);
    }
    cacheOnAlice(world.record("copy", world.aliceUid));
    {
        SCOPED_TRACE("cached list: nothing more");
        const auto heard = listenTo(alice);
        world.scheduler.runUntilIdle();
        ASSERT_EQ(heard->lists.size(), 1U);
        EXPECT_THAT(idsOf(heard->lists[0]), ElementsAre("copy"));
        EXPECT_TRUE(heard->done);
        EXPECT_EQ(heard->errors, 0);
    }
}

TEST_F(DocumentRepositoryTest, LiveListStopsItsCloudQueryOnceNobodyListens) {
    world.putRecords({world.record("a", world.aliceUid, 2)});
    auto heard = listenTo(alice);
    world.scheduler.runUntilIdle();
    ASSERT_EQ(heard->lists.size(), 1U);
    heard->subscription.cancel();

    EXPECT_EQ(world.alice.database.listenedLiveQueries(), 1);

    // The next result finds nobody listening and stops the cloud query.
    world.putRecords({world.record("b", world.aliceUid, 1)});
    world.scheduler.runUntilIdle();
    EXPECT_EQ(heard->lists.size(), 1U);
    EXPECT_EQ(world.alice.database.listenedLiveQueries(), 0);

    // A new listener starts over: cache first, then the cloud.
    const auto again = listenTo(alice);
    world.scheduler.runUntilIdle();
    ASSERT_FALSE(again->lists.empty());
    EXPECT_THAT(idsOf(again->lists.back()), ElementsAre("b", "a"));
}

TEST_F(DocumentRepositoryTest, LiveListEndsWhenTheRepositoryGoes) {
    world.putRecords({world.record("a", world.aliceUid)});
    const auto heard = listenTo(alice);
    world.scheduler.runUntilIdle();
    ASSERT_EQ(heard->lists.size(), 1U);
    EXPECT_FALSE(heard->done);
    world.alice.repository.reset();
    world.scheduler.runUntilIdle();
    EXPECT_TRUE(heard->done);
    EXPECT_EQ(world.alice.database.listenedLiveQueries(), 0);
    EXPECT_EQ(heard->errors, 0);
}

// ---- Merge rules --------------------------------------------------------------------------------

class MergeRulesTest : public DocumentRepositoryTest {
protected:
    // A copy on this device (its main file exists).
    Document localCopy(Document document) {
        document.pdfPath = world.alice.localFile(document.id + ".pdf");
        document.imagePaths = {world.alice.localFile(document.id + "-1.png", "png")};
        return document;
    }
};

TEST_F(MergeRulesTest, CachedPayloadIsCurrent) {
    const DocumentDateTime ten = kTestNow;
    const DocumentDateTime nineFiftyNine = kTestNow - 1min;
    struct Case {
        const char* name;
        std::optional<std::string> cloudHash;
        std::optional<std::string> cachedHash;
        std::int64_t cloudVersion;
        std::int64_t cachedVersion;
        std::optional<DocumentDateTime> cloudUpdated;
        std::optional<DocumentDateTime> cachedUpdated;
        bool current;
    };
    const std::vector<Case> cases = {
        {"same hash, other versions", "abc", "abc", 2, 1, ten, nineFiftyNine, true},
        {"other hashes", "abc", "def", 1, 1, ten, ten, false},
        {"empty hash falls back to versions", "", "abc", 1, 1, ten, ten, true},
        {"one hash, other versions", "abc", std::nullopt, 2, 1, ten, ten, false},
        {"other versions", std::nullopt, std::nullopt, 2, 1, std::nullopt, std::nullopt, false},
        {"cloud never updated", std::nullopt, std::nullopt, 1, 1, std::nullopt, std::nullopt, true},
        {"copy never updated", std::nullopt, std::nullopt, 1, 1, ten, std::nullopt, false},
        {"copy a minute older", std::nullopt, std::nullopt, 1, 1, ten, nineFiftyNine, false},
        {"copy as new", std::nullopt, std::nullopt, 1, 1, ten, ten, true},
        {"copy newer", std::nullopt, std::nullopt, 1, 1, nineFiftyNine, ten, true},
    };
    for (const Case& row : cases) {
        Document cloud = world.record("d", world.aliceUid);
        cloud.integrityHash = row.cloudHash;
        cloud.version = row.cloudVersion;
        cloud.updatedAt = row.cloudUpdated;
        Document cached = cloud;
        cached.integrityHash = row.cachedHash;
        cached.version = row.cachedVersion;
        cached.updatedAt = row.cachedUpdated;
        EXPECT_EQ(TestableRepository::cachedPayloadIsCurrent(cloud, cached), row.current) << row.name;
    }
}

TEST_F(MergeRulesTest, PreserveCachedPayloadAndStaleCopies) {
    Document cloud = world.record("d", world.aliceUid);
    cloud.pdfPath = "https://files.example/d.pdf";
    cloud.imagePaths = {"https://files.example/d-1.png"};
    cloud.title = "Cloud title";
    cloud.version = 2;
    const Document current = localCopy([&] {
        Document copy = cloud;
        copy.title = "Old title";
        return copy;
    }());
    const Document older = localCopy([&] {
        Document copy = cloud;
        copy.version = 1;
        return copy;
    }());
    Document remoteOnly = cloud;
    remoteOnly.version = 1;
    Document pdfOnly = localCopy(cloud);
    pdfOnly.imagePaths.clear();
    Document imagesOnly = localCopy(cloud);
    imagesOnly.pdfPath.reset();

    struct Case {
        const char* name;
        std::optional<Document> cached;
        bool authoritative;
        bool keepsLocalFiles;
        bool stale;
    };
    const std::vector<Case> cases = {
        {"no copy", std::nullopt, true, false, false},
        {"copy without files on this device", remoteOnly, false, false, false},
        {"current copy, authoritative", current, true, true, false},
        {"stale copy, authoritative", older, true, false, true},
        {"stale copy, not authoritative", older, false, true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Document merged = TestableRepository::preserveCachedPayload(cloud, row.cached, row.authoritative);
        EXPECT_EQ(merged.title, "Cloud title") << "every other field comes from the cloud";
        if (row.keepsLocalFiles) {
            EXPECT_EQ(merged.pdfPath, row.cached->pdfPath);
            EXPECT_EQ(merged.imagePaths, row.cached->imagePaths);
        } else {
            EXPECT_EQ(merged.pdfPath, cloud.pdfPath);
            EXPECT_EQ(merged.imagePaths, cloud.imagePaths);
        }
        EXPECT_EQ(TestableRepository::isStaleCopyOf(cloud, row.cached), row.stale);
    }

    const Document withPdf = TestableRepository::preserveCachedPayload(cloud, pdfOnly, true);
    EXPECT_EQ(withPdf.pdfPath, pdfOnly.pdfPath);
    EXPECT_EQ(withPdf.imagePaths, cloud.imagePaths) << "no cached images: the cloud's";
    const Document withImages = TestableRepository::preserveCachedPayload(cloud, imagesOnly, true);
    EXPECT_EQ(withImages.pdfPath, cloud.pdfPath) << "no cached main file: the cloud's";
    EXPECT_EQ(withImages.imagePaths, imagesOnly.imagePaths);

    Document ahead = older;
    ahead.version = 5;
    EXPECT_FALSE(TestableRepository::isStaleCopyOf(cloud, ahead)) << "a copy ahead of the cloud is not stale";
}

TEST_F(MergeRulesTest, MergedListDropsForeignAndTrashedAndKeepsTheNewest500) {
    cacheOnAlice(world.record("cached-only", world.aliceUid, 3));
    std::vector<Document> cloud;
    for (int i = 0; i < 501; ++i) {
        cloud.push_back(world.record("c" + std::to_string(1000 + i), world.aliceUid, i + 1));
    }
    Document foreign = world.record("foreign", world.bobUid, 0);
    Document trashed = world.record("trashed", world.aliceUid, 0);
    trashed.isDeleted = true;
    cloud.push_back(foreign);
    cloud.push_back(trashed);

    const std::vector<Document> merged = await(alice.mergeWithCachedDocuments(cloud, true, world.aliceUid));
    ASSERT_EQ(merged.size(), 500U);
    const std::vector<std::string> ids = idsOf(merged);
    EXPECT_THAT(std::vector<std::string>(ids.begin(), ids.begin() + 4),
                ElementsAre("c1000", "c1001", "cached-only", "c1002"));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "foreign"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "trashed"), 0);
    EXPECT_EQ(ids.back(), "c1498") << "the two oldest fall off";
}

// ---- Refresh of stale pinned copies -------------------------------------------------------------

TEST_F(DocumentRepositoryTest, RefreshRunTakesTheFirstFivePinnedStaleCopiesAndDropsOverlappingRequests) {
    std::vector<Document> cloud;
    std::vector<std::string> pinned;
    std::vector<std::string> addresses;
    for (int i = 0; i < 12; ++i) {
        Document copy = world.record("p" + std::to_string(10 + i), world.aliceUid, i);
        copy.version = 1;
        cacheOnAlice(copy);
        Document record = copy;
        record.version = 2;
        record.pdfPath = "https://files.example/" + record.id + ".pdf";
        cloud.push_back(record);
        addresses.push_back(*record.pdfPath);
        if (i != 1) {
            pinned.push_back(record.id);
        }
    }
    ASSERT_NO_THROW(await(world.alice.preferences.setStringList("pinned_offline_ids", pinned)));
    // The first download waits until the test lets it go.
    world.alice.web.serve(addresses[0], offline_testing::FakeResponse{.status = 404, .chunks = {}, .hangOpen = false, .hangBody = false, .breakBody = false, .holdOpen = true});

    alice.refreshStalePinnedCopies(cloud);
    world.scheduler.runUntilIdle();
    EXPECT_TRUE(alice.pinnedRefreshRunning());
    alice.refreshStalePinnedCopies({cloud[11]});  // dropped, not queued

    world.alice.web.releaseHeld();
    for (int second = 0; second < 30 && alice.pinnedRefreshRunning(); ++second) {
        world.scheduler.runUntilIdle();
        world.scheduler.advance(1s);
    }
    EXPECT_FALSE(alice.pinnedRefreshRunning());
    // p11 is not pinned; five refreshes: p10, p12, p13, p14, p15.
    EXPECT_THAT(world.alice.web.requested,
                ElementsAre(addresses[0], addresses[2], addresses[3], addresses[4], addresses[5]));

    alice.refreshStalePinnedCopies({});
    EXPECT_FALSE(alice.pinnedRefreshRunning()) << "nothing to refresh starts no run";
}

// ---- Shared members -----------------------------------------------------------------------------

TEST_F(DocumentRepositoryTest, OfflineMeansNoWifiMobileOrEthernet) {
    struct Case {
        const char* name;
        ConnectionKinds kinds;
        bool offline;
    };
    const std::vector<Case> cases = {
        {"wifi", {ConnectionKind::wifi}, false},
        {"mobile", {ConnectionKind::mobile}, false},
        {"ethernet behind a vpn", {ConnectionKind::vpn, ConnectionKind::ethernet}, false},
        {"vpn alone", {ConnectionKind::vpn}, true},
        {"bluetooth alone", {ConnectionKind::bluetooth}, true},
        {"none", {ConnectionKind::none}, true},
    };
    for (const Case& row : cases) {
        world.alice.connectivity.answerChecksWith(row.kinds);
        EXPECT_EQ(await(alice.isOffline()), row.offline) << row.name;
    }

    world.alice.connectivity.failChecksWith(std::make_exception_ptr(std::runtime_error("no plugin")));
    EXPECT_FALSE(await(alice.isOffline())) << "a failed probe counts as online";

    world.alice.connectivity.holdChecks();
    const Future<bool> slow = alice.isOffline();
    world.scheduler.advance(DocumentRepository::kConnectivityProbeTimeout - 1ms);
    EXPECT_FALSE(slow.isReady());
    world.scheduler.advance(1ms);
    ASSERT_TRUE(slow.isReady());
    EXPECT_FALSE(slow.value()) << "a probe past 2 s counts as online";
}

TEST_F(DocumentRepositoryTest, CachedResultCountsAsAuthoritativeOnlyWhileOnline) {
    Document report = world.record("report", world.aliceUid, 5);
    report.version = 2;
    report.updatedAt = kTestNow;
    report.pdfPath = "https://files.example/report.pdf";
    world.putRecords({report});
    ASSERT_TRUE(await(alice.getDocument("report")).ok());  // the client now holds the record
    Document copy = report;
    copy.version = 1;
    copy.updatedAt = kTestNow - 1h;
    cacheOnAlice(copy);
    world.alice.client->reachability().setUnreachable(true);

    struct Case {
        const char* name;
        ConnectionKinds kinds;
        bool showsLocalFile;
    };
    const std::vector<Case> cases = {
        {"client cache while on wifi: authoritative, the stale copy is not shown", {ConnectionKind::wifi}, false},
        {"client cache behind a vpn only: the copy is shown", {ConnectionKind::vpn}, true},
    };
    for (const Case& row : cases) {
        world.alice.connectivity.answerChecksWith(row.kinds);
        const auto read = await(alice.getDocument("report"));
        ASSERT_TRUE(read.ok()) << row.name << ": " << read.failure();
        EXPECT_EQ(read.value().pdfPath != report.pdfPath, row.showsLocalFile) << row.name;
    }
}

TEST(DocumentRepositoryLimits, QueryLimitsStayWithin1And1000) {
    EXPECT_EQ(TestableRepository::boundedLimit(0), 1);
    EXPECT_EQ(TestableRepository::boundedLimit(-5), 1);
    EXPECT_EQ(TestableRepository::boundedLimit(200), 200);
    EXPECT_EQ(TestableRepository::boundedLimit(5000), 1000);
}

}  // namespace
}  // namespace quorvel::documents
