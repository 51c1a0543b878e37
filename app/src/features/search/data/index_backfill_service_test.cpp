#include "features/search/data/index_backfill_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/future.h"
#include "features/search/data/search_index_test_support.h"

namespace quorvel::search {
namespace {

using testing::settle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Embeddings that answer a set chunk count per document (1 by default) or fail, and record calls.
class FakeEmbeddings final : public DocumentEmbeddingIndexer {
public:
    explicit FakeEmbeddings(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<std::int64_t> indexDocument(const documents::Document& document) override {
        calls.push_back(document.id);
        if (failing.contains(document.id)) {
            return makeFailedFuture<std::int64_t>(scheduler_, std::runtime_error("embedding service down"));
        }
        const auto count = chunks.find(document.id);
        return makeReadyFuture<std::int64_t>(scheduler_, count == chunks.end() ? 1 : count->second);
    }

    std::vector<std::string> calls;
    std::map<std::string, std::int64_t> chunks;
    std::set<std::string> failing;

private:
    Scheduler& scheduler_;
};

documents::Document makeDocument(std::string id, std::string title, std::optional<std::string> text = std::nullopt) {
    documents::Document document;
    document.id = std::move(id);
    document.title = std::move(title);
    document.rawText = std::move(text);
    document.createdAt = testing::kTestStart;
    return document;
}

class IndexBackfillServiceTest : public ::testing::Test {
protected:
    VectorIndexBackfillResult backfill(std::vector<documents::Document> documents) {
        VectorIndexBackfillService service(alice.services(accounts.scheduler), embeddings, [this] { return mode; });
        return settle(accounts.scheduler, service.backfillDocuments(std::move(documents)));
    }

    // A deleted document, one with text and one with only a title.
    static std::vector<documents::Document> mixedList() {
        documents::Document deleted = makeDocument("gone", "Old lease", "lease text");
        deleted.isDeleted = true;
        return {deleted, makeDocument("texted", "Invoice", "Amount due 120"), makeDocument("titled", "Passport")};
    }

    testing::TwoAccounts accounts;
    testing::IndexDevice& alice = *accounts.alice;
    FakeEmbeddings embeddings{accounts.scheduler};
    AiMode mode = AiMode::on;
};

TEST_F(IndexBackfillServiceTest, WithAiOffOnlyTheKeywordIndexIsRebuilt) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    mode = AiMode::off;
    EXPECT_EQ(backfill(mixedList()), (VectorIndexBackfillResult{2, 0, 1}));
    EXPECT_THAT(embeddings.calls, IsEmpty());
    EXPECT_TRUE(accounts.storedEntry(alice.uid, "texted"));
    EXPECT_TRUE(accounts.storedEntry(alice.uid, "titled"));
    EXPECT_FALSE(accounts.storedEntry(alice.uid, "gone")) << "a document in the trash is skipped";
}

TEST_F(IndexBackfillServiceTest, EmbedsDocumentsWithTextOnlyWhenAiIsOn) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    documents::Document summarized = makeDocument("summarized", "Report", "  \n ");
    summarized.aiSummary = "Quarterly figures";
    documents::Document blank = makeDocument("blank", "Notes", " ");
    blank.aiSummary = "\u00A0";
    std::vector<documents::Document> list = mixedList();
    list.push_back(summarized);
    list.push_back(blank);
    list.push_back(makeDocument("nochunks", "Memo", "short"));
    embeddings.chunks["nochunks"] = 0;

    EXPECT_EQ(backfill(list), (VectorIndexBackfillResult{5, 2, 1}));
    EXPECT_THAT(embeddings.calls, ElementsAre("texted", "summarized", "nochunks"));

    mode = AiMode::localOnly;
    embeddings.calls.clear();
    EXPECT_EQ(backfill(list), (VectorIndexBackfillResult{5, 0, 1}));
    EXPECT_THAT(embeddings.calls, IsEmpty()) << "embeddings are cloud work";
}

TEST_F(IndexBackfillServiceTest, AFailingDocumentTouchesOnlyItsOwnCounts) {
    ASSERT_TRUE(alice.loadKeys(accounts.scheduler, 1));
    embeddings.failing.insert("first");
    const VectorIndexBackfillResult result =
        backfill({makeDocument("first", "Contract", "terms"), makeDocument("second", "Receipt", "paid")});
    EXPECT_EQ(result, (VectorIndexBackfillResult{2, 1, 0}));
    EXPECT_THAT(alice.debugLines, ElementsAre("[Backfill] embeddings failed for first: embedding service down"));
}

TEST_F(IndexBackfillServiceTest, CountsDocumentsAsIndexedEvenWhenNothingCouldBeWritten) {
    // No index key: the keyword index refuses documents with words and only logs it.
    mode = AiMode::off;
    EXPECT_EQ(backfill(mixedList()), (VectorIndexBackfillResult{2, 0, 1}));
    EXPECT_FALSE(accounts.storedEntry(alice.uid, "texted"));
    EXPECT_THAT(alice.debugLines, ElementsAre(StartsWith("[SearchIndex] Index failed for texted: "),
                                              StartsWith("[SearchIndex] Index failed for titled: ")));
}

}  // namespace
}  // namespace quorvel::search
