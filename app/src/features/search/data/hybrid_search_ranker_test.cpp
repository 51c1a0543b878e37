#include "features/search/data/hybrid_search_ranker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"
#include "features/search/data/hybrid_vector_retrieval.h"

namespace quorvel::search {
namespace {

using documents::Document;
using documents::DocumentType;

const WallClock::TimePoint kNow{std::chrono::seconds(1'800'000'000)};

Document makeDocument(std::string id, std::string title, std::optional<std::string> text = std::nullopt) {
    Document document;
    document.id = std::move(id);
    document.title = std::move(title);
    document.rawText = std::move(text);
    document.createdAt = kNow - std::chrono::days(400);  // no recency bonus
    return document;
}

class HybridSearchRankerTest : public ::testing::Test {
protected:
    FakeWallClock clock{kNow};
    FixedOffsetTimeZone zone{std::chrono::seconds(0)};
    SearchScoringService scorer{clock, zone};
    HybridSearchRanker ranker{scorer};
};

TEST_F(HybridSearchRankerTest, IntentScoreTable) {
    Document bill = makeDocument("b", "Electricity bill");
    Document receipt = makeDocument("r", "Coffee");
    receipt.type = DocumentType::receipt;
    receipt.tags = {"Receipt"};
    Document empty = makeDocument("e", "");
    struct Row {
        const char* name;
        Document document;
        ParsedQuery::Fields query;
        double expected;
    };
    const std::vector<Row> rows = {
        {"empty haystack", empty, {.rawQuery = "invoice"}, 0.0},
        {"no terms, nothing else", bill, {.rawQuery = "a b"}, 0.0},
        {"synonym of the asked word", bill, {.rawQuery = "invoice"}, 1.0},  // (0 + 2) / 1, clamped
        {"one of two terms hits", bill, {.rawQuery = "electricity water"}, 0.5},
        {"keywords and raw pieces are one set", bill, {.rawQuery = "electricity", .keywords = {"electricity"}}, 1.0},
        {"short pieces are no terms", bill, {.rawQuery = "el zz electricity"}, 1.0},
        {"type match without terms", receipt, {.rawQuery = "", .docType = DocumentType::receipt}, 1.0},
        {"tags are part of the text", receipt, {.rawQuery = "receipt lunch dinner"}, 1.0},  // (1 + 2) / 3
        {"no hit", bill, {.rawQuery = "passport renewal"}, 0.0},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(HybridSearchRanker::intentScore(row.document, ParsedQuery(row.query)), row.expected, 1e-9)
            << row.name;
    }
}

TEST_F(HybridSearchRankerTest, FusesTheFourScores) {
    // Lexical 0.35 * (3/3) with no bonus; intent 1; index 1; vector 0.8.
    const Document document = makeDocument("d", "Tax return");
    const ParsedQuery query(ParsedQuery::Fields{.rawQuery = "tax", .keywords = {"tax"}});
    const std::vector<ScoredDocument> ranked = ranker.rankDocuments({document}, query, {{"d", 1.0}}, {{"d", 0.8}});
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_NEAR(ranked[0].score, 0.35 * 0.35 + 0.30 * 1.0 + 0.20 * 1.0 + 0.15 * 0.8, 1e-9);
    // The documented example: 0.35 * 0.4 + 0.30 * 0.5 + 0.20 * 1.0 + 0.15 * 0.8.
    EXPECT_NEAR(0.35 * 0.4 + 0.30 * 0.5 + 0.20 * 1.0 + 0.15 * 0.8, 0.61, 1e-9);
}

TEST_F(HybridSearchRankerTest, ListsByOtherScoresAndLeavesOutDocumentsWithNone) {
    Document receipt = makeDocument("r", "Coffee", "paid in cash");
    receipt.type = DocumentType::receipt;
    Document nothing = makeDocument("n", "Holiday photos");
    Document indexed = makeDocument("i", "Scan 0001");
    Document invoice = makeDocument("v", "March invoice", "the invoice total");
    invoice.type = DocumentType::invoice;
    invoice.createdAt = kNow;
    const ParsedQuery query(
        ParsedQuery::Fields{.rawQuery = "invoice", .keywords = {"invoice"}, .docType = DocumentType::invoice});

    const std::vector<ScoredDocument> ranked =
        ranker.rankDocuments({receipt, nothing, indexed, invoice}, query, {{"i", 0.5}}, {{"r", 0.4}});
    std::vector<std::string> ids;
    for (const ScoredDocument& hit : ranked) {
        ids.push_back(hit.document.id);
    }
    EXPECT_THAT(ids, ::testing::ElementsAre("v", "i", "r"));
    EXPECT_NEAR(ranked[2].score, 0.15 * 0.4, 1e-9);  // excluded lexically, listed by its vector score
    ASSERT_EQ(ranked[0].citations.size(), 1u);
    EXPECT_EQ(ranked[0].citations[0].snippet, "the invoice total");
    EXPECT_TRUE(ranked[1].citations.empty());
}

class ScriptedEmbeddings final : public DocEmbeddingService {
public:
    explicit ScriptedEmbeddings(Scheduler& scheduler) : scheduler_(scheduler) {}
    Future<std::vector<double>> embedQuery(std::string text) override {
        asked.push_back(text);
        if (failEmbedding) {
            return makeFailedFuture<std::vector<double>>(scheduler_, std::runtime_error("model offline"));
        }
        return makeReadyFuture(scheduler_, queryVector);
    }
    Future<std::vector<DocEmbeddingChunk>> loadAllChunks() override { return makeReadyFuture(scheduler_, chunks); }

    std::vector<double> queryVector{1.0, 0.0};
    std::vector<DocEmbeddingChunk> chunks{};
    bool failEmbedding = false;
    std::vector<std::string> asked{};

private:
    Scheduler& scheduler_;
};

TEST(VectorSearchRetrievalTest, KeepsTheBestChunkPerDocument) {
    ManualScheduler scheduler;
    auto embeddings = std::make_shared<ScriptedEmbeddings>(scheduler);
    embeddings->chunks = {
        {"a", {1.0, 0.0}},  {"a", {1.0, 1.0}},       {"b", {0.0, 1.0}},  // b scores 0: no entry
        {"c", {}},          {"d", {1.0, 0.0, 0.0}},  {"e", {-1.0, 0.0}},  // empty, wrong length, negative
        {"f", {0.6, 0.8}},
    };
    std::vector<std::string> log;
    VectorSearchRetrieval retrieval(scheduler, embeddings, [&](std::string_view line) { log.emplace_back(line); });
    Future<DocumentScores> scores = retrieval.scoreDocuments(ParsedQuery(ParsedQuery::Fields{.rawQuery = "  tax  "}));
    scheduler.runUntilIdle();
    ASSERT_TRUE(scores.hasValue());
    EXPECT_EQ(scores.value(), (DocumentScores{{"a", 1.0}, {"f", 0.6}}));
    EXPECT_THAT(embeddings->asked, ::testing::ElementsAre("tax"));
    EXPECT_TRUE(log.empty());
}

TEST(VectorSearchRetrievalTest, BlankQueriesEmptyVectorsAndErrorsGiveNoScores) {
    ManualScheduler scheduler;
    auto embeddings = std::make_shared<ScriptedEmbeddings>(scheduler);
    embeddings->chunks = {{"a", {1.0, 0.0}}};
    std::vector<std::string> log;
    VectorSearchRetrieval retrieval(scheduler, embeddings, [&](std::string_view line) { log.emplace_back(line); });

    Future<DocumentScores> blank = retrieval.scoreDocuments(ParsedQuery(ParsedQuery::Fields{.rawQuery = "   "}));
    embeddings->failEmbedding = true;
    Future<DocumentScores> failed = retrieval.scoreDocuments(ParsedQuery(ParsedQuery::Fields{.rawQuery = "tax"}));
    scheduler.runUntilIdle();
    EXPECT_TRUE(blank.value().empty());
    EXPECT_TRUE(failed.value().empty());
    EXPECT_THAT(log, ::testing::ElementsAre("[VectorSearch] retrieval failed: model offline"));
    EXPECT_TRUE(embeddings->asked == std::vector<std::string>{"tax"});

    VectorSearchRetrieval none(scheduler, std::make_shared<NoDocEmbeddingService>(scheduler), [](std::string_view) {});
    Future<DocumentScores> nothing = none.scoreDocuments(ParsedQuery(ParsedQuery::Fields{.rawQuery = "tax"}));
    scheduler.runUntilIdle();
    EXPECT_TRUE(nothing.value().empty());
}

}  // namespace
}  // namespace quorvel::search
