#include "features/search/data/semantic_query_parser.h"

#include <deque>

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"

namespace quorvel::search {
namespace {

using documents::DocumentType;
using namespace std::chrono_literals;

class FixedClock final : public WallClock {
public:
    explicit FixedClock(TimePoint time) : time_(time) {}
    TimePoint now() const override { return time_; }

private:
    TimePoint time_;
};

// 2026-01-15 10:00:00 UTC: "last month" carries into the previous year.
WallClock::TimePoint januaryFifteenth() {
    return WallClock::TimePoint(std::chrono::sys_days(std::chrono::year(2026) / 1 / 15).time_since_epoch() + 10h);
}

QueryDateRange range(QueryDateTime start, QueryDateTime end) { return {start, end}; }

// A model whose answers the test scripts: a text, a failure, or a future that never completes.
class ScriptedModel final : public SemanticQueryModel {
public:
    explicit ScriptedModel(Scheduler& scheduler) : scheduler_(scheduler) {}

    bool isInitialized() const override { return initialized; }
    Future<std::string> generate(const std::string& prompt, int maxOutputTokens) override {
        prompts.push_back(prompt);
        tokenLimits.push_back(maxOutputTokens);
        if (hang) {
            pending.emplace_back(scheduler_);
            return pending.back().future();
        }
        if (failure) {
            return makeFailedFuture<std::string>(scheduler_, LlmInferenceException("model crashed", "OOM"));
        }
        return makeReadyFuture(scheduler_, answer);
    }

    bool initialized = true;
    bool hang = false;
    bool failure = false;
    std::string answer;
    std::vector<std::string> prompts;
    std::vector<int> tokenLimits;
    std::deque<Promise<std::string>> pending;

private:
    Scheduler& scheduler_;
};

class SemanticQueryParserTest : public ::testing::Test {
protected:
    SemanticQueryParser parser(QueryAiMode mode = QueryAiMode::on) {
        SemanticQueryParserOptions options;
        options.cloudModel = cloud;
        options.onDeviceModel = onDevice;
        options.aiMode = [mode] { return mode; };
        options.debugLog = [this](std::string_view line) { log.emplace_back(line); };
        return SemanticQueryParser(scheduler, clock, zone, std::move(options));
    }

    ParsedQuery settle(const Future<ParsedQuery>& future) {
        scheduler.runUntilIdle();
        return future.value();
    }

    ManualScheduler scheduler;
    FixedClock clock{januaryFifteenth()};
    FixedOffsetTimeZone zone{0s};
    std::shared_ptr<ScriptedModel> cloud = std::make_shared<ScriptedModel>(scheduler);
    std::shared_ptr<ScriptedModel> onDevice = std::make_shared<ScriptedModel>(scheduler);
    std::vector<std::string> log;
};

struct LocalCase {
    const char* query;
    std::optional<QueryDateRange> date;
    std::optional<AmountRange> amount;
    std::optional<DocumentType> type;
    std::optional<std::string> person;
    std::optional<QueryActionIntent> action;
    std::vector<std::string> tags;
    std::vector<std::string> keywords;
    std::vector<std::string> labels;
    double confidence;
};

TEST_F(SemanticQueryParserTest, LocalRulesReadTheQuery) {
    const QueryDateRange december{{2025, 12, 1}, {2025, 12, 31, 23, 59, 59}};
    const LocalCase cases[] = {
        {"invoices over $1,500 last month", december, AmountRange{.min = 1500}, DocumentType::invoice, {}, {}, {}, {},
         {"2025-12-01 \u2192 2025-12-31", "> $1500", "INVOICE"}, 0.8},
        {"between 100 and 250 euro", {}, AmountRange{.min = 100, .max = 250}, {}, {}, {}, {}, {"euro"},
         {"$100\u2013$250"}, 0.8},
        {"under \u20ac19.99 lunch", {}, AmountRange{.max = 19.99}, {}, {}, {}, {}, {"lunch"}, {"< $20"}, 0.8},
        {"over 1.2.3 below 40", {}, AmountRange{.max = 40}, {}, {}, {}, {}, {"over", "123"}, {"< $40"}, 0.8},
        {"contracts signed by john smith", {}, {}, DocumentType::contract, "John Smith", QueryActionIntent::signed_,
         {}, {}, {"CONTRACT", "John Smith", "Signed"}, 0.8},
        {"john smith signed nda", {}, {}, {}, "John Smith", QueryActionIntent::signed_, {}, {"nda"},
         {"John Smith", "Signed"}, 0.8},
        {"report from march 2024", range({2024, 3, 1}, {2024, 3, 31, 23, 59, 59}), {}, {}, {}, {}, {}, {"report"},
         {"2024-03-01 \u2192 2024-03-31"}, 0.8},
        {"2024/01/05 to 2024/02/10", range({2024, 1, 5}, {2024, 2, 10}), {}, {}, {}, {}, {}, {},
         {"2024-01-05 \u2192 2024-02-10"}, 0.8},
        {"#Tax #tax receipts", {}, {}, DocumentType::receipt, {}, {}, {"tax", "tax"}, {}, {"RECEIPT"}, 0.8},
        {"photos tagged Travel #beach", {}, {}, {}, {}, {}, {"beach", "travel"}, {"photos", "tagged", "travel"}, {},
         0.8},
        {"quarterly report", {}, {}, {}, {}, {}, {}, {"quarterly", "report"}, {}, 0.3},
        {"Find my documents, files; and THE notes!", {}, {}, {}, {}, {}, {}, {"notes"}, {}, 0.3},
        {"passport copy", {}, {}, DocumentType::id, {}, {}, {}, {"copy"}, {"ID"}, 0.8},
        // "id" is removed before "id card" is looked for, so "card" stays a keyword.
        {"scanned id card", {}, {}, DocumentType::id, {}, {}, {}, {"scanned", "card"}, {"ID"}, 0.8},
    };
    const SemanticQueryParser local = parser(QueryAiMode::off);
    for (const LocalCase& row : cases) {
        SCOPED_TRACE(row.query);
        const ParsedQuery result = local.parseLocally(row.query);
        EXPECT_EQ(result.rawQuery(), row.query);
        EXPECT_EQ(result.dateRange(), row.date);
        EXPECT_EQ(result.amountRange(), row.amount);
        EXPECT_EQ(result.docType(), row.type);
        EXPECT_EQ(result.personName(), row.person);
        EXPECT_EQ(result.actionIntent(), row.action);
        EXPECT_EQ(result.tags(), row.tags);
        EXPECT_EQ(result.keywords(), row.keywords);
        EXPECT_EQ(result.filterLabels(), row.labels);
        EXPECT_DOUBLE_EQ(result.confidence(), row.confidence);
        EXPECT_FALSE(result.aiEnriched());
    }
}

TEST_F(SemanticQueryParserTest, DateWordsCountFromNow) {
    struct Case {
        const char* query;
        QueryDateRange expected;
    };
    const Case cases[] = {
        {"last week", range({2026, 1, 8}, {2026, 1, 15, 23, 59, 59})},
        {"last year", range({2025, 1, 1}, {2025, 12, 31, 23, 59, 59})},
        {"this month", range({2026, 1, 1}, {2026, 1, 31, 23, 59, 59})},
        {"this year", range({2026, 1, 1}, {2026, 12, 31, 23, 59, 59})},
        {"today", range({2026, 1, 15}, {2026, 1, 15, 23, 59, 59})},
        {"yesterday", range({2026, 1, 14}, {2026, 1, 14, 23, 59, 59})},
        {"february", range({2026, 2, 1}, {2026, 2, 28, 23, 59, 59})},
        {"in December 2023", range({2023, 12, 1}, {2023, 12, 31, 23, 59, 59})},
        {"maybe later", range({2026, 5, 1}, {2026, 5, 31, 23, 59, 59})},
        {"2024-1-5 to 2024-2-10", range({2024, 1, 1}, {2024, 12, 31, 23, 59, 59})},
        {"tax 2023", range({2023, 1, 1}, {2023, 12, 31, 23, 59, 59})},
    };
    const SemanticQueryParser local = parser(QueryAiMode::off);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.query);
        EXPECT_EQ(local.parseLocally(row.query).dateRange(), row.expected);
    }
    EXPECT_FALSE(local.parseLocally("1999 reports").dateRange());
}

TEST_F(SemanticQueryParserTest, DateWordsFollowTheLocalZone) {
    // 23:30 UTC on 31 December is already 1 January two hours east.
    const FixedClock lateEvening(
        WallClock::TimePoint(std::chrono::sys_days(std::chrono::year(2025) / 12 / 31).time_since_epoch() + 23h + 30min));
    const FixedOffsetTimeZone east(2h);
    const SemanticQueryParser local(scheduler, lateEvening, east);
    EXPECT_EQ(local.parseLocally("last month").dateRange(), range({2025, 12, 1}, {2025, 12, 31, 23, 59, 59}));
    EXPECT_EQ(local.parseLocally("today").dateRange(), range({2026, 1, 1}, {2026, 1, 1, 23, 59, 59}));
}

TEST_F(SemanticQueryParserTest, BlankQueryAnswersAtOnceWithoutModels) {
    const ParsedQuery result = settle(parser().parse("   "));
    EXPECT_EQ(result.rawQuery(), "   ");
    EXPECT_TRUE(result.keywords().empty());
    EXPECT_TRUE(result.filterLabels().empty());
    EXPECT_FALSE(result.hasStructuredFilters());
    EXPECT_DOUBLE_EQ(result.confidence(), 1.0);
    EXPECT_TRUE(cloud->prompts.empty());
    EXPECT_TRUE(onDevice->prompts.empty());
}

TEST_F(SemanticQueryParserTest, LongQueryIsCutBeforeTheRules) {
    std::string query(600, 'x');
    query.replace(550, 7, "invoice");
    const ParsedQuery result = parser(QueryAiMode::off).parseLocally("  " + query);
    EXPECT_EQ(result.rawQuery(), std::string(500, 'x'));
    EXPECT_FALSE(result.docType());
}

TEST_F(SemanticQueryParserTest, CutNeverSplitsASurrogatePair) {
    std::string query(499, 'a');
    query += "\U0001F600";
    const ParsedQuery result = parser(QueryAiMode::off).parseLocally(query);
    EXPECT_EQ(result.rawQuery(), std::string(499, 'a'));
}

TEST_F(SemanticQueryParserTest, FilterFoundLocallyCallsNoModel) {
    const ParsedQuery result = settle(parser().parse("invoices over $1,500 last month"));
    EXPECT_FALSE(result.aiEnriched());
    EXPECT_TRUE(cloud->prompts.empty());
    EXPECT_TRUE(onDevice->prompts.empty());
}

TEST_F(SemanticQueryParserTest, WithoutModelsTheLocalReadingStands) {
    const SemanticQueryParser plain(scheduler, clock, zone);
    const ParsedQuery result = settle(plain.parse("quarterly report"));
    EXPECT_EQ(result.keywords(), (std::vector<std::string>{"quarterly", "report"}));
    EXPECT_DOUBLE_EQ(result.confidence(), 0.3);
    EXPECT_FALSE(result.aiEnriched());
}

TEST_F(SemanticQueryParserTest, FencedAnswerIsMerged) {
    onDevice = nullptr;
    cloud->answer = "```json\n{\"docType\": \"invoice\", \"keywords\": [\"Q3\", \"Travel\"]}\n```\n";
    const ParsedQuery result = settle(parser().parse("q3 spending"));
    EXPECT_EQ(result.docType(), DocumentType::invoice);
    EXPECT_EQ(result.filterLabels(), (std::vector<std::string>{"INVOICE"}));
    EXPECT_EQ(result.keywords(), (std::vector<std::string>{"q3", "spending", "travel"}));
    EXPECT_DOUBLE_EQ(result.confidence(), 0.75);
    EXPECT_TRUE(result.aiEnriched());
    ASSERT_EQ(cloud->prompts.size(), 1U);
    EXPECT_EQ(cloud->tokenLimits[0], 512);
    EXPECT_EQ(cloud->prompts[0].rfind("Query: \"q3 spending\"\nYou are a document search query parser.", 0), 0U);
    EXPECT_TRUE(cloud->prompts[0].ends_with("\n\nRespond with ONLY valid JSON, no markdown.\n"));
}

TEST_F(SemanticQueryParserTest, UnusableAnswersLeaveTheLocalReading) {
    const char* answers[] = {"[1, 2]", "Sure! Here are invoices.", "{\"amountMin\": \"100\"}",
                             "{\"keywords\": \"a\"}", "   ", "{\"tags\": 3}"};
    onDevice = nullptr;
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        cloud->answer = answer;
        const ParsedQuery result = settle(parser().parse("quarterly report"));
        EXPECT_EQ(result, parser(QueryAiMode::off).parseLocally("quarterly report"));
    }
}

TEST_F(SemanticQueryParserTest, KeywordsOnlyAnswerIsLabelledAiEnhanced) {
    onDevice = nullptr;
    cloud->answer = "{\"keywords\": [\"budget\"], \"dateRange\": null, \"amountMin\": null}";
    const ParsedQuery result = settle(parser().parse("quarterly report"));
    EXPECT_EQ(result.keywords(), (std::vector<std::string>{"quarterly", "report", "budget"}));
    EXPECT_EQ(result.filterLabels(), (std::vector<std::string>{"AI enhanced"}));
}

TEST_F(SemanticQueryParserTest, MergeTakesEveryFieldTheLocalRulesLacked) {
    onDevice = nullptr;
    cloud->answer = R"({"dateRange": {"start": "2024/02/01", "end": "2024-02-29"}, "amountMax": 80,
        "docType": "RECEIPT", "tags": ["Food", "food"], "personName": "  ann lee ", "actionIntent": "Sent"})";
    const ParsedQuery result = settle(parser().parse("lunch with team"));
    EXPECT_EQ(result.dateRange(), range({2024, 2, 1}, {2024, 2, 29}));
    EXPECT_EQ(result.amountRange(), (AmountRange{.max = 80}));
    EXPECT_EQ(result.docType(), DocumentType::receipt);
    EXPECT_EQ(result.tags(), (std::vector<std::string>{"food"}));
    EXPECT_EQ(result.personName(), "ann lee");
    EXPECT_EQ(result.actionIntent(), QueryActionIntent::sent);
    EXPECT_EQ(result.filterLabels(),
              (std::vector<std::string>{"2024-02-01 \u2192 2024-02-29", "< $80", "RECEIPT", "ann lee", "Sent"}));
}

TEST_F(SemanticQueryParserTest, OnDeviceModelGoesFirstAndTheCloudIsNotAskedAfterAMerge) {
    onDevice->answer = "{\"docType\": \"letter\"}";
    cloud->answer = "{\"docType\": \"invoice\"}";
    const ParsedQuery result = settle(parser().parse("quarterly report"));
    EXPECT_EQ(result.docType(), DocumentType::letter);
    EXPECT_EQ(onDevice->tokenLimits, (std::vector<int>{256}));
    EXPECT_TRUE(cloud->prompts.empty());
}

TEST_F(SemanticQueryParserTest, CloudIsAskedWhenTheOnDeviceModelFails) {
    onDevice->failure = true;
    cloud->answer = "{\"docType\": \"invoice\"}";
    const ParsedQuery result = settle(parser().parse("quarterly report"));
    EXPECT_EQ(result.docType(), DocumentType::invoice);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "[SemanticParser] Gemma call failed: LlmInferenceException: model crashed (cause: OOM)");
}

TEST_F(SemanticQueryParserTest, UninitialisedOnDeviceModelIsSkipped) {
    onDevice->initialized = false;
    const ParsedQuery result = settle(parser(QueryAiMode::localOnly).parse("quarterly report"));
    EXPECT_TRUE(onDevice->prompts.empty());
    EXPECT_FALSE(result.aiEnriched());
}

TEST_F(SemanticQueryParserTest, AiModeDecidesWhichModelsMayRun) {
    onDevice->answer = "{\"keywords\": [\"x\"]}";
    cloud->answer = "{\"keywords\": [\"y\"]}";
    settle(parser(QueryAiMode::off).parse("quarterly report"));
    EXPECT_TRUE(onDevice->prompts.empty());
    EXPECT_TRUE(cloud->prompts.empty());

    onDevice->initialized = false;
    const ParsedQuery localOnly = settle(parser(QueryAiMode::localOnly).parse("quarterly report"));
    EXPECT_TRUE(cloud->prompts.empty());
    EXPECT_FALSE(localOnly.aiEnriched());
}

TEST_F(SemanticQueryParserTest, ModelTimeOutsKeepTheEarlierReading) {
    onDevice->hang = true;
    cloud->hang = true;
    const Future<ParsedQuery> future = parser().parse("quarterly report");
    scheduler.advance(14s);
    EXPECT_FALSE(future.isReady());
    scheduler.advance(1s);  // the on-device limit passes; the cloud model is asked next
    ASSERT_EQ(cloud->prompts.size(), 1U);
    EXPECT_FALSE(future.isReady());
    scheduler.advance(10s);
    ASSERT_TRUE(future.isReady());
    EXPECT_FALSE(future.value().aiEnriched());
    ASSERT_EQ(log.size(), 2U);
    EXPECT_TRUE(log[0].starts_with("[SemanticParser] Gemma call failed: "));
    EXPECT_TRUE(log[1].starts_with("[SemanticParser] Cloud model call failed: "));
}

TEST(ParsedQueryJson, WritesSnakeCaseKeysInOrderAndOnlyPresentFilters) {
    ParsedQuery::Fields fields;
    fields.rawQuery = "x";
    fields.keywords = {"x"};
    fields.dateRange = QueryDateRange{{2024, 3, 1}, {2024, 3, 31, 23, 59, 59}};
    fields.amountRange = AmountRange{.min = 5};
    fields.docType = DocumentType::id;
    fields.actionIntent = QueryActionIntent::signed_;
    fields.confidence = 0.8;
    EXPECT_EQ(ParsedQuery(fields).toJson().dump(),
              R"({"raw_query":"x","keywords":["x"],"date_range":{"start":"2024-03-01T00:00:00.000",)"
              R"("end":"2024-03-31T23:59:59.000"},"amount_range":{"min":5.0},"doc_type":"id","tags":[],)"
              R"("action_intent":"signed","filter_labels":[],"ai_enriched":false,"confidence":0.8})");
    EXPECT_EQ(ParsedQuery().toJson().dump(),
              R"({"raw_query":"","keywords":[],"tags":[],"filter_labels":[],"ai_enriched":false,"confidence":1.0})");
}

TEST(ParsedQueryValue, EqualityHashAndAmountCurrency) {
    ParsedQuery::Fields fields;
    fields.keywords = {"a", "b"};
    fields.amountRange = AmountRange{.min = 1, .currency = "EUR"};
    ParsedQuery::Fields same = fields;
    same.amountRange->currency.reset();
    EXPECT_EQ(ParsedQuery(fields), ParsedQuery(same));
    EXPECT_EQ(ParsedQuery(fields).hash(), ParsedQuery(same).hash());
    same.keywords = {"b", "a"};
    EXPECT_NE(ParsedQuery(fields), ParsedQuery(same));
    EXPECT_NE(ParsedQuery(fields).toString().find("keywords: [a, b]"), std::string::npos);
}

TEST(LlmInferenceExceptionText, NamesTheCauseWhenPresent) {
    EXPECT_STREQ(LlmInferenceException("busy").what(), "LlmInferenceException: busy");
    EXPECT_STREQ(LlmInferenceException("busy", "E42").what(), "LlmInferenceException: busy (cause: E42)");
}

}  // namespace
}  // namespace quorvel::search
