#include "features/search/data/doc_embedding_service.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cloud/backend_failure.h"
#include "cloud/forwarding_document_database.h"
#include "core/ai/ai_gateway_failure.h"
#include "core/ai/hashed_text_embedding.h"
#include "core/ai/scripted_ai_gateway.h"
#include "core/ai/unavailable_ai_gateway.h"
#include "core/document_keys/document_keys_unavailable.h"
#include "features/documents/data/offline_file_io.h"
#include "features/documents/domain/fake_document_content_sealer.h"
#include "features/search/data/search_index_test_support.h"

namespace quorvel::search {
namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudValue;
using testing::settle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The scripted gateway with a record of the texts sent for embedding, or failing on demand.
class RecordingGateway final : public ai::StudioAiGateway {
public:
    explicit RecordingGateway(Scheduler& scheduler) : scripted_(scheduler), unavailable_(scheduler) {}

    Future<ai::AiGenerateResponse> generateContent(ai::AiGenerateRequest request, Scheduler::Duration timeout) override {
        return scripted_.generateContent(std::move(request), timeout);
    }
    Future<std::vector<ai::AiEmbedding>> embedTexts(std::vector<std::string> texts,
                                                    Scheduler::Duration timeout) override {
        embedded.insert(embedded.end(), texts.begin(), texts.end());
        if (fail) {
            return unavailable_.embedTexts(std::move(texts), timeout);
        }
        return scripted_.embedTexts(std::move(texts), timeout);
    }

    bool fail = false;
    std::vector<std::string> embedded;

private:
    ai::ScriptedAiGateway scripted_;
    ai::UnavailableAiGateway unavailable_;
};

// A database whose collection queries fail "unavailable"; everything else passes through.
class FailingQueries final : public cloud::ForwardingDocumentDatabase {
public:
    FailingQueries(cloud::DocumentDatabase& inner, Scheduler& scheduler)
        : ForwardingDocumentDatabase(inner), scheduler_(scheduler) {}
    Future<cloud::CloudQuerySnapshot> getQuery(const cloud::CloudQuery&, cloud::GetSource) override {
        return makeFailedFuture<cloud::CloudQuerySnapshot>(scheduler_,
                                                           cloud::DatabaseFailure("unavailable", "the server is down"));
    }

private:
    Scheduler& scheduler_;
};

documents::Document makeDocument(std::string id, std::string title, std::optional<std::string> text,
                                 std::optional<std::string> summary = std::nullopt) {
    documents::Document document;
    document.id = std::move(id);
    document.title = std::move(title);
    document.rawText = std::move(text);
    document.aiSummary = std::move(summary);
    document.createdAt = testing::kTestStart;
    return document;
}

// Words enough for `count` chunks of the service's size.
std::string longText(std::size_t count, const std::string& word = "lorem") {
    std::string text;
    while (GatewayDocEmbeddingService::chunkText(text).size() < count) {
        text += word + " ";
    }
    return text;
}

class DocEmbeddingServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<GatewayDocEmbeddingService> serviceOf(testing::IndexDevice& device,
                                                          ai::StudioAiGateway& over,
                                                          cloud::DocumentDatabase* database = nullptr) {
        return std::make_unique<GatewayDocEmbeddingService>(DocEmbeddingServices{
            accounts.scheduler, database != nullptr ? *database : device.client->database(), device.client->auth(),
            over, sealer, [&device](std::string_view line) { device.debugLines.emplace_back(line); }});
    }

    std::int64_t index(const documents::Document& document) {
        return settle(accounts.scheduler, service->indexDocument(document));
    }

    // Alice's stored chunk records by id, as the server holds them.
    std::map<std::string, CloudMap> storedChunks() {
        const auto all = settle(accounts.scheduler,
                                alice.client->database().getQuery(cloud::CloudQuery::collection(
                                    GatewayDocEmbeddingService::embeddingsCollection(alice.uid))));
        std::map<std::string, CloudMap> records;
        for (const auto& record : all.documents) {
            records[std::string(record.reference.id())] = record.data.get();
        }
        return records;
    }

    testing::TwoAccounts accounts;
    testing::IndexDevice& alice = *accounts.alice;
    testing::IndexDevice& bob = *accounts.bob;
    documents::FakeDocumentContentSealer sealer;
    RecordingGateway gateway{accounts.scheduler};
    std::unique_ptr<GatewayDocEmbeddingService> service = serviceOf(alice, gateway);
};

TEST_F(DocEmbeddingServiceTest, WritesOneSealedRecordPerChunk) {
    const std::string text = longText(2);
    const std::vector<std::string> chunks = GatewayDocEmbeddingService::chunkText(text);
    ASSERT_EQ(chunks.size(), 2U);
    EXPECT_EQ(index(makeDocument("d1", "Lease", text)), 2);

    const auto records = storedChunks();
    ASSERT_EQ(records.size(), 2U);
    const CloudMap& first = records.at("d1_0");
    EXPECT_EQ(first.at("docId"), CloudValue("d1"));
    EXPECT_EQ(first.at("userId"), CloudValue(alice.uid));
    EXPECT_EQ(first.at("title"), CloudValue("Lease"));
    EXPECT_EQ(first.at("text"), CloudValue("v1." + chunks[0]));
    EXPECT_EQ(first.at("chunkIndex"), CloudValue(std::int64_t{0}));
    EXPECT_EQ(first.at("textHash"),
              CloudValue(documents::sha256Hex(std::span<const std::uint8_t>(
                  reinterpret_cast<const std::uint8_t*>(chunks[0].data()), chunks[0].size()))));
    EXPECT_TRUE(first.at("indexedAt").tryAs<cloud::CloudTimestamp>() != nullptr);
    const auto* vector = first.at("embedding").tryAs<CloudArray>();
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->size(), ai::HashedTextEmbedding::kDimension);
    EXPECT_EQ(records.at("d1_1").at("chunkIndex"), CloudValue(std::int64_t{1}));
}

TEST_F(DocEmbeddingServiceTest, EmbedsOnlyChangedChunksAndDropsStaleOnes) {
    const std::string first = longText(3, "alpha");
    ASSERT_EQ(index(makeDocument("d1", "Notes", first)), 3);
    EXPECT_EQ(gateway.embedded.size(), 3U);

    gateway.embedded.clear();
    EXPECT_EQ(index(makeDocument("d1", "Notes", first)), 0) << "nothing changed";
    EXPECT_THAT(gateway.embedded, IsEmpty());

    // The same first chunk, then a short different tail: one chunk rewritten, one dropped.
    const std::vector<std::string> old = GatewayDocEmbeddingService::chunkText(first);
    EXPECT_EQ(index(makeDocument("d1", "Notes", old[0] + " omega")), 1);
    EXPECT_THAT(gateway.embedded, ElementsAre("omega"));
    const auto records = storedChunks();
    EXPECT_EQ(records.size(), 2U);
    EXPECT_FALSE(records.contains("d1_2"));
    EXPECT_EQ(records.at("d1_1").at("text"), CloudValue("v1.omega"));
}

TEST_F(DocEmbeddingServiceTest, FallsBackToTheSummaryAndDoesNothingWithoutTextOrUser) {
    EXPECT_EQ(index(makeDocument("d1", "Scan", "   ", "A water bill")), 1);
    EXPECT_EQ(storedChunks().at("d1_0").at("text"), CloudValue("v1.A water bill"));

    EXPECT_EQ(index(makeDocument("d2", "Empty", std::nullopt, " \n")), 0);
    auto nobody = accounts.server->connect("carol");
    const auto carolService = std::make_unique<GatewayDocEmbeddingService>(DocEmbeddingServices{
        accounts.scheduler, nobody->database(), nobody->auth(), gateway, sealer, {}});
    EXPECT_EQ(settle(accounts.scheduler, carolService->indexDocument(makeDocument("d3", "T", "text"))), 0);
    EXPECT_THAT(settle(accounts.scheduler, carolService->loadAllChunks()), IsEmpty());
    settle(accounts.scheduler, carolService->removeDocument("d1"));
    EXPECT_EQ(storedChunks().size(), 1U);
}

TEST_F(DocEmbeddingServiceTest, FailuresPropagateAndWriteNothing) {
    gateway.fail = true;
    const Future<std::int64_t> unavailable = service->indexDocument(makeDocument("d1", "T", "some text"));
    accounts.scheduler.runUntilIdle();
    EXPECT_THROW(unavailable.value(), ai::AiGatewayFailure);

    gateway.fail = false;
    gateway.embedded.clear();
    sealer.setKeyLoaded(false);
    const Future<std::int64_t> noKey = service->indexDocument(makeDocument("d1", "T", "some text"));
    accounts.scheduler.runUntilIdle();
    EXPECT_THROW(noKey.value(), DocumentKeysUnavailable);
    EXPECT_THAT(gateway.embedded, IsEmpty()) << "nothing is embedded that cannot be stored";
    EXPECT_THAT(storedChunks(), IsEmpty());

    FailingQueries down(alice.client->database(), accounts.scheduler);
    const auto offline = serviceOf(alice, gateway, &down);
    sealer.setKeyLoaded(true);
    const Future<std::int64_t> failedRead = offline->indexDocument(makeDocument("d1", "T", "some text"));
    accounts.scheduler.runUntilIdle();
    EXPECT_THROW(failedRead.value(), cloud::DatabaseFailure);
}

TEST_F(DocEmbeddingServiceTest, RemoveDocumentDeletesItsChunksInSlicesOfFiveHundred) {
    // 501 records of d1 (more than one batch holds) and one of d2.
    for (std::size_t from = 0; from < 501; from += 250) {
        cloud::WriteBatch batch;
        for (std::size_t i = from; i < std::min<std::size_t>(501, from + 250); ++i) {
            batch.set(GatewayDocEmbeddingService::embeddingsCollection(alice.uid).doc("d1_" + std::to_string(i)),
                      CloudMap{{"docId", CloudValue("d1")}, {"chunkIndex", CloudValue(static_cast<std::int64_t>(i))}});
        }
        settle(accounts.scheduler, alice.client->database().commit(std::move(batch)));
    }
    ASSERT_EQ(index(makeDocument("d2", "Other", "kept text")), 1);
    settle(accounts.scheduler, service->removeDocument("d1"));
    const auto records = storedChunks();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_TRUE(records.contains("d2_0"));
}

TEST_F(DocEmbeddingServiceTest, LoadsOnlyTheUsersChunksAndLogsAFailedLoad) {
    ASSERT_EQ(index(makeDocument("d1", "Mine", "alpha beta")), 1);
    RecordingGateway bobGateway(accounts.scheduler);
    const auto bobService = serviceOf(bob, bobGateway);
    ASSERT_EQ(settle(accounts.scheduler, bobService->indexDocument(makeDocument("b1", "Bob's", "gamma"))), 1);

    const auto chunks = settle(accounts.scheduler, service->loadAllChunks());
    ASSERT_EQ(chunks.size(), 1U);
    EXPECT_EQ(chunks[0].documentId, "d1");
    EXPECT_EQ(chunks[0].embedding, ai::HashedTextEmbedding::embed("alpha beta"));

    FailingQueries down(alice.client->database(), accounts.scheduler);
    const auto offline = serviceOf(alice, gateway, &down);
    EXPECT_THAT(settle(accounts.scheduler, offline->loadAllChunks()), IsEmpty());
    EXPECT_THAT(alice.debugLines,
                ElementsAre("[DocEmbedding] loadAllChunks failed: [cloud_firestore/unavailable] the server is down"));
}

TEST_F(DocEmbeddingServiceTest, EmbedsTheQuerysFirst512Units) {
    // 511 units of "a", then a two-unit character that would straddle the cut, then more.
    const std::string query = std::string(511, 'a') + "\xF0\x9F\x98\x80" + " tail";
    const auto vector = settle(accounts.scheduler, service->embedQuery(query));
    ASSERT_THAT(gateway.embedded, ElementsAre(std::string(511, 'a')));
    EXPECT_EQ(vector, ai::HashedTextEmbedding::embed(std::string(511, 'a')));

    gateway.embedded.clear();
    EXPECT_THAT(settle(accounts.scheduler, service->embedQuery("  ")), IsEmpty());
    EXPECT_THAT(gateway.embedded, IsEmpty());

    gateway.fail = true;
    EXPECT_THAT(settle(accounts.scheduler, service->embedQuery("bill")), IsEmpty());
    ASSERT_EQ(alice.debugLines.size(), 1U);
    EXPECT_THAT(alice.debugLines[0], ::testing::StartsWith("[DocEmbedding] embedQuery failed: "));
}

TEST_F(DocEmbeddingServiceTest, TheRepositoryHookIndexes) {
    const auto hook = service->indexHook();
    settle(accounts.scheduler, hook(makeDocument("d1", "T", "hooked text")));
    EXPECT_TRUE(storedChunks().contains("d1_0"));
}

TEST_F(DocEmbeddingServiceTest, VectorRetrievalRanksTheDocumentAboutTheQueryFirst) {
    ASSERT_EQ(index(makeDocument("bill", "March", "Your electricity bill from City Power for March is due")), 1);
    ASSERT_EQ(index(makeDocument("passport", "Passport", "Passport renewal appointment confirmation")), 1);
    ASSERT_EQ(index(makeDocument("lease", "Flat", "Lease agreement for the flat, electricity included")), 1);
    std::vector<std::string> log;
    const VectorSearchRetrieval retrieval(accounts.scheduler, std::shared_ptr<DocEmbeddingService>(std::move(service)),
                                          [&](std::string_view line) { log.emplace_back(line); });
    const ParsedQuery query(ParsedQuery::Fields{.rawQuery = "Electricity bill", .keywords = {"electricity", "bill"}});
    const DocumentScores scores = settle(accounts.scheduler, retrieval.scoreDocuments(query));
    ASSERT_TRUE(scores.contains("bill"));
    const auto scoreOf = [&](const std::string& id) { return scores.contains(id) ? scores.at(id) : 0.0; };
    EXPECT_GT(scoreOf("bill"), scoreOf("lease"));
    EXPECT_GT(scoreOf("lease"), scoreOf("passport"));
    EXPECT_THAT(log, IsEmpty());

    ai::UnavailableAiGateway unavailable(accounts.scheduler);
    const VectorSearchRetrieval offline(accounts.scheduler, serviceOf(alice, unavailable),
                                        [&](std::string_view line) { log.emplace_back(line); });
    EXPECT_THAT(settle(accounts.scheduler, offline.scoreDocuments(query)), IsEmpty());
}

TEST(DocEmbeddingChunkTextTest, CutsOnWhiteSpaceWithinTheLimit) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> sizes;  // UTF-8 bytes of each chunk
    };
    const std::string word9 = "abcdefgh ";  // 9 units with its blank
    std::string words;
    for (int i = 0; i < 120; ++i) {
        words += word9;
    }
    const Case cases[] = {
        {"blank", " \n\t ", {}},
        {"short", "  one chunk  ", {9}},
        {"exactly the limit", std::string(1000, 'x'), {1000}},
        {"no break: hard cut", std::string(1500, 'x'), {1000, 500}},
        // 111 words fit (998 units with the blank); the cut leaves the blank out.
        {"words", words, {998, 9 * 9 - 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> sizes;
        for (const std::string& chunk : GatewayDocEmbeddingService::chunkText(c.text)) {
            sizes.push_back(chunk.size());
        }
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
}

TEST(DocEmbeddingChunkTextTest, KeepsSurrogatePairsWholeAndCapsTheCount) {
    const std::string text = std::string(999, 'x') + "\xF0\x9F\x98\x80" + "y";
    EXPECT_THAT(GatewayDocEmbeddingService::chunkText(text),
                ElementsAre(std::string(999, 'x'), "\xF0\x9F\x98\x80y"));
    EXPECT_EQ(GatewayDocEmbeddingService::chunkText(std::string(150'000, 'z')).size(),
              GatewayDocEmbeddingService::kMaxChunks);
}

}  // namespace
}  // namespace quorvel::search
