#include "features/search/data/search_index_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/write_batch.h"
#include "core/async/future.h"
#include "features/search/data/keyword_tokens.h"
#include "features/search/data/search_index_test_support.h"

namespace quorvel::search {
namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using testing::settle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

documents::Document makeDocument(std::string id, std::string title, std::optional<std::string> text = std::nullopt,
                                 std::vector<std::string> tags = {}) {
    documents::Document document;
    document.id = std::move(id);
    document.title = std::move(title);
    document.rawText = std::move(text);
    document.tags = std::move(tags);
    document.createdAt = testing::kTestStart;
    return document;
}

class SearchIndexServiceTest : public ::testing::Test {
protected:
    SearchIndexService serviceOf(testing::IndexDevice& device) { return SearchIndexService(device.services(accounts.scheduler)); }

    void index(testing::IndexDevice& device, const documents::Document& document) {
        settle(accounts.scheduler, serviceOf(device).indexDocument(document));
    }
    std::vector<std::string> query(testing::IndexDevice& device, std::vector<std::string> words) {
        return settle(accounts.scheduler, serviceOf(device).queryByKeywords(std::move(words)));
    }

    testing::TwoAccounts accounts;
    testing::IndexDevice& alice = *accounts.alice;
    testing::IndexDevice& bob = *accounts.bob;
};

TEST_F(SearchIndexServiceTest, WritesTheEntryWithBlindTokensOnly) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    documents::Document document = makeDocument("d1", "Tax Return 2024", "Paid in full", {"Home", "tax"});
    document.type = documents::DocumentType::invoice;
    document.category = "Finance";
    document.folderId = "f1";
    document.createdAt = testing::kTestStart + std::chrono::microseconds(123'456);
    document.updatedAt = testing::kTestStart + std::chrono::hours(1);
    document.extractedData = documents::DocumentMap{{"total", "n/a"}, {"Total", "€1.234,56"}};
    index(alice, document);

    const std::optional<CloudMap> entry = accounts.storedEntry(alice.uid, "d1");
    ASSERT_TRUE(entry);
    const std::optional<DocumentKey> key = alice.indexKey();
    CloudArray tokens;
    for (const char* word : {"tax", "return", "2024", "finance", "paid", "in", "full", "home"}) {
        tokens.emplace_back(*KeywordTokens::indexToken(word, &*key));
    }
    EXPECT_EQ(entry->at("keywords"), CloudValue(tokens));
    EXPECT_EQ(entry->at("title"), CloudValue("Tax Return 2024"));
    EXPECT_EQ(entry->at("type"), CloudValue("invoice"));
    EXPECT_EQ(entry->at("category"), CloudValue("Finance"));
    EXPECT_EQ(entry->at("tags"), CloudValue(CloudArray{"Home", "tax"}));
    EXPECT_EQ(entry->at("createdAt"), CloudValue(CloudTimestamp::fromTimePoint(document.createdAt)))
        << "kept to the microsecond";
    EXPECT_EQ(entry->at("updatedAt"), CloudValue(CloudTimestamp::fromTimePoint(*document.updatedAt)));
    EXPECT_EQ(entry->at("indexVersion"), CloudValue(2));
    EXPECT_EQ(entry->at("amount"), CloudValue(1234.56));
    EXPECT_EQ(entry->at("folderId"), CloudValue("f1"));
    EXPECT_NE(entry->at("indexedAt").tryAs<CloudTimestamp>(), nullptr) << "the server's time";
    EXPECT_EQ(entry->size(), 11u);
    for (const CloudValue& token : entry->at("keywords").as<CloudArray>()) {
        for (const char* word : {"tax", "return", "2024", "finance", "paid", "full", "home"}) {
            EXPECT_EQ(token.as<std::string>().find(word), std::string::npos) << "a plain word is stored: " << word;
        }
    }
    EXPECT_THAT(alice.debugLines, IsEmpty());
}

TEST_F(SearchIndexServiceTest, RefreshingMergesIntoWhatTheEntryHolds) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    const cloud::WriteOperation legacy{cloud::WriteKind::set, SearchIndexService::indexCollection(alice.uid).doc("d1"),
                                       CloudMap{{"title", "Old"}, {"searchableText", "old words"}}, {}, {}};
    accounts.server->documents().commit(cloud_local::Caller::server(), {legacy});

    index(alice, makeDocument("d1", "New title"));

    const std::optional<CloudMap> entry = accounts.storedEntry(alice.uid, "d1");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->at("title"), CloudValue("New title"));
    EXPECT_EQ(entry->at("searchableText"), CloudValue("old words"));
    EXPECT_EQ(query(alice, {"new"}), std::vector<std::string>{"d1"});
}

TEST_F(SearchIndexServiceTest, WithoutTheIndexKeyOnlyADocumentWithoutWordsIsWritten) {
    index(alice, makeDocument("d1", "Lease agreement"));
    EXPECT_EQ(accounts.storedEntry(alice.uid, "d1"), std::nullopt) << "never indexed in plain text";
    ASSERT_THAT(alice.debugLines, ElementsAre(StartsWith("[SearchIndex] Index failed for d1: DocumentKeysUnavailable")));

    // One-character segments make no words either.
    index(alice, makeDocument("d2", "", "a b", {"x"}));
    const std::optional<CloudMap> entry = accounts.storedEntry(alice.uid, "d2");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->at("keywords"), CloudValue(CloudArray{}));
    EXPECT_EQ(entry->at("indexVersion"), CloudValue(1));
    EXPECT_EQ(entry->at("category"), CloudValue(nullptr));
    EXPECT_EQ(entry->at("updatedAt"), CloudValue(nullptr));
    EXPECT_EQ(entry->at("amount"), CloudValue(nullptr));
    EXPECT_EQ(entry->at("folderId"), CloudValue(nullptr));
    EXPECT_EQ(alice.debugLines.size(), 1u);

    // Keys of another user on this device do not count as Alice's.
    alice.store.entries()[DocumentKeys::textEntryName(bob.uid)] = text::encodeBase64(quorvel::testing::keyBytes(7));
    alice.store.entries()[DocumentKeys::indexEntryName(bob.uid)] = text::encodeBase64(quorvel::testing::keyBytes(8));
    ASSERT_TRUE(settle(accounts.scheduler, alice.keys.load(bob.uid)));
    index(alice, makeDocument("d3", "Lease"));
    EXPECT_EQ(accounts.storedEntry(alice.uid, "d3"), std::nullopt);
}

TEST_F(SearchIndexServiceTest, FindsTheDocumentsHoldingEveryWord) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    index(alice, makeDocument("d1", "Tax 2024"));
    index(alice, makeDocument("d2", "Tax 2023", "rent receipts"));
    index(alice, makeDocument("d3", "Rent", std::nullopt, {"2024"}));

    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"one word", {"tax"}, {"d1", "d2"}},
        {"case and blanks do not matter", {" TAX ", "2024"}, {"d1"}},
        {"words from text and tags", {"rent"}, {"d2", "d3"}},
        {"every word must be held", {"tax", "2024", "rent"}, {}},
        {"a blank first word finds nothing", {"   ", "tax"}, {}},
        {"blank later words are dropped", {"tax", "  "}, {"d1", "d2"}},
        {"no words", {}, {}},
        {"an unknown word", {"lease"}, {}},
    };
    for (const Case& row : cases) {
        EXPECT_THAT(query(alice, row.words), UnorderedElementsAreArray(row.ids)) << row.name;
    }
}

TEST_F(SearchIndexServiceTest, AnotherAccountNeverFindsTheFirstsDocuments) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    // Even the same keys on both devices keep the indexes apart.
    ASSERT_TRUE(bob.loadKeys(accounts.scheduler, 1));
    index(alice, makeDocument("d1", "Tax return"));
    index(bob, makeDocument("b1", "Tax notice"));

    EXPECT_THAT(query(alice, {"tax"}), ElementsAre("d1"));
    EXPECT_THAT(query(bob, {"tax"}), ElementsAre("b1"));
    EXPECT_THAT(query(bob, {"return"}), IsEmpty());

    // Nor can Bob read Alice's entries directly.
    const auto read = bob.client->database().get(SearchIndexService::indexCollection(alice.uid).doc("d1"));
    EXPECT_EQ(cloud_local::testing::failureCode(accounts.scheduler, read), "permission-denied");
}

TEST_F(SearchIndexServiceTest, TheFirstWordReadsAtMostTwoHundredEntries) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    SearchIndexService service = serviceOf(alice);
    for (int i = 0; i < 205; ++i) {
        char id[8];
        std::snprintf(id, sizeof id, "t%03d", i);
        const Future<void> written = service.indexDocument(makeDocument(id, i % 2 == 0 ? "tax 2024" : "tax"));
        accounts.scheduler.runUntilIdle();
        ASSERT_TRUE(written.isReady());
    }
    const std::vector<std::string> taxed = query(alice, {"tax"});
    ASSERT_EQ(taxed.size(), 200u);

    std::vector<std::string> expected;
    std::copy_if(taxed.begin(), taxed.end(), std::back_inserter(expected),
                 [](const std::string& id) { return std::stoi(id.substr(1)) % 2 == 0; });
    EXPECT_EQ(query(alice, {"tax", "2024"}), expected) << "the cap applies before the second word is tested";
    EXPECT_EQ(query(alice, {"2024"}).size(), 103u);
}

TEST_F(SearchIndexServiceTest, RemovesTheEntry) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    index(alice, makeDocument("d1", "Tax"));
    settle(accounts.scheduler, serviceOf(alice).removeDocument("d1"));
    EXPECT_EQ(accounts.storedEntry(alice.uid, "d1"), std::nullopt);
    EXPECT_THAT(query(alice, {"tax"}), IsEmpty());
    settle(accounts.scheduler, serviceOf(alice).removeDocument("missing"));
    EXPECT_THAT(alice.debugLines, IsEmpty());
}

TEST_F(SearchIndexServiceTest, DoesNothingWithNobodySignedIn) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    index(alice, makeDocument("d1", "Tax"));
    settle(accounts.scheduler, alice.client->auth().signOut());

    index(alice, makeDocument("d2", "Tax"));
    settle(accounts.scheduler, serviceOf(alice).removeDocument("d1"));
    EXPECT_THAT(query(alice, {"tax"}), IsEmpty());
    EXPECT_EQ(accounts.storedEntry(alice.uid, "d2"), std::nullopt);
    EXPECT_TRUE(accounts.storedEntry(alice.uid, "d1")) << "the removal did nothing";
    EXPECT_THAT(alice.debugLines, IsEmpty());
}

// A database every call of which fails as offline.
class OfflineDatabase final : public cloud::DocumentDatabase {
public:
    explicit OfflineDatabase(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<cloud::CloudDocumentSnapshot> get(const cloud::DocumentReference&, cloud::GetSource) override {
        return fail<cloud::CloudDocumentSnapshot>();
    }
    Future<cloud::CloudQuerySnapshot> getQuery(const cloud::CloudQuery&, cloud::GetSource) override {
        return fail<cloud::CloudQuerySnapshot>();
    }
    Future<void> set(const cloud::DocumentReference&, CloudMap, cloud::SetOptions) override { return fail<void>(); }
    Future<void> update(const cloud::DocumentReference&, cloud::FieldUpdates) override { return fail<void>(); }
    Future<void> remove(const cloud::DocumentReference&) override { return fail<void>(); }
    Future<cloud::DocumentReference> add(const cloud::CollectionReference&, CloudMap) override {
        return fail<cloud::DocumentReference>();
    }
    Stream<cloud::CloudDocumentSnapshot> snapshots(const cloud::DocumentReference&, cloud::MetadataChanges) override {
        throw cloud::DatabaseFailure("unavailable", "offline");
    }
    Stream<cloud::CloudQuerySnapshot> querySnapshots(const cloud::CloudQuery&, cloud::MetadataChanges) override {
        throw cloud::DatabaseFailure("unavailable", "offline");
    }
    Future<void> commit(cloud::WriteBatch) override { return fail<void>(); }
    Future<void> runTransaction(cloud::TransactionBody, cloud::TransactionOptions) override { return fail<void>(); }

private:
    template <class T>
    Future<T> fail() {
        return makeFailedFuture<T>(scheduler_, cloud::DatabaseFailure("unavailable", "offline"));
    }

    Scheduler& scheduler_;
};

TEST_F(SearchIndexServiceTest, WritesAbsorbTheirFailuresButQueriesRaiseThem) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    OfflineDatabase offline(accounts.scheduler);
    SearchIndexServices services = alice.services(accounts.scheduler);
    SearchIndexService service(SearchIndexServices{services.scheduler, offline, services.auth, services.keys,
                                                   services.debugLog});

    settle(accounts.scheduler, service.indexDocument(makeDocument("d1", "Tax")));
    settle(accounts.scheduler, service.removeDocument("d1"));
    ASSERT_EQ(alice.debugLines.size(), 2u);
    EXPECT_THAT(alice.debugLines[0], StartsWith("[SearchIndex] Index failed for d1: "));
    EXPECT_THAT(alice.debugLines[1], StartsWith("[SearchIndex] Delete failed for d1: "));

    const Future<std::vector<std::string>> found = service.queryByKeywords({"tax"});
    EXPECT_EQ(cloud_local::testing::failureCode(accounts.scheduler, found), "unavailable");
}

}  // namespace
}  // namespace quorvel::search
