#include "features/search/data/search_scoring_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/logging/fake_wall_clock.h"

namespace quorvel::search {
namespace {

using documents::Document;
using documents::DocumentType;
using std::chrono::days;
using std::chrono::hours;

const WallClock::TimePoint kNow{std::chrono::seconds(1'800'000'000)};  // 2027-01-15 08:00:00 UTC

Document makeDocument(std::string title, std::optional<std::string> text = std::nullopt, int ageDays = 0) {
    Document document;
    document.id = title;
    document.userId = "u1";
    document.title = std::move(title);
    document.rawText = std::move(text);
    document.createdAt = kNow - days(ageDays);
    return document;
}

ParsedQuery queryOf(ParsedQuery::Fields fields) {
    if (fields.rawQuery.empty()) {
        fields.rawQuery = "query";
    }
    return ParsedQuery(std::move(fields));
}

class SearchScoringServiceTest : public ::testing::Test {
protected:
    FakeWallClock clock{kNow};
    FixedOffsetTimeZone zone{std::chrono::seconds(0)};
    SearchScoringService scorer{clock, zone};
};

TEST_F(SearchScoringServiceTest, ScoresTableOfDocumentsAndQueries) {
    Document invoice = makeDocument("Acme invoice", "Total due", 0);
    invoice.type = DocumentType::invoice;
    Document receipt = makeDocument("Coffee receipt", "Paid", 0);
    receipt.type = DocumentType::receipt;
    Document withAmount = makeDocument("Bill", std::nullopt, 0);
    withAmount.extractedData = documents::DocumentMap{{"total", 120.0}};
    Document expensive = withAmount;
    expensive.extractedData = documents::DocumentMap{{"total", "1,500.00"}};
    Document tagged = makeDocument("Lease", std::nullopt, 0);
    tagged.tags = {"Home", "Legal"};
    Document categorised = makeDocument("Paper", "nothing", 0);
    categorised.category = "Finance";

    struct Row {
        const char* name;
        Document document;
        ParsedQuery::Fields query;
        double expected;
    };
    const std::vector<Row> rows = {
        {"keyword in title, created today", makeDocument("Tax return", "x", 0), {.keywords = {"tax"}}, 0.40},
        {"keyword only in text", makeDocument("Form", "pay your tax", 0), {.keywords = {"tax"}}, 0.35 / 3 + 0.05},
        {"keyword in category", categorised, {.keywords = {"finance"}}, 0.35 * 2 / 3 + 0.05},
        {"keyword in tags", tagged, {.keywords = {"legal"}}, 0.35 * 2 / 3 + 0.05},
        {"half the keywords", makeDocument("Tax", "x", 0), {.keywords = {"tax", "visa"}}, 0.35 * 0.5 + 0.05},
        {"old document without a match", makeDocument("Old", "x", 400), {.keywords = {"tax"}}, 0.0},
        {"stop words only, young", makeDocument("Any", "x", 73), {.rawQuery = "the of"}, 0.8 * 0.05},
        {"stop words only, old", makeDocument("Any", "x", 400), {.rawQuery = "the of"}, 0.0},
        {"type matches", invoice, {.docType = DocumentType::invoice}, 0.25 + 0.05},
        {"type differs", receipt, {.docType = DocumentType::invoice}, 0.0},
        {"type matches, keyword missing", invoice, {.keywords = {"zzz"}, .docType = DocumentType::invoice}, 0.30},
        {"amount inside", withAmount, {.amountRange = AmountRange{100.0, 200.0}}, 0.15 + 0.05},
        {"amount above max", expensive, {.amountRange = AmountRange{100.0, 200.0}}, 0.0},
        {"amount below min", withAmount, {.amountRange = AmountRange{500.0, std::nullopt}}, 0.0},
        {"no amount is no exclusion", makeDocument("Note", "x", 0), {.amountRange = AmountRange{1.0, 2.0}}, 0.05},
        {"one of two tags", tagged, {.tags = {"home", "work"}}, 0.075 + 0.05},
        {"person named", makeDocument("Letter from John Smith", "x", 0), {.personName = "john smith"}, 0.2 + 0.05},
        {"person missing excludes", makeDocument("Letter", "x", 0), {.personName = "john smith"}, 0.0},
        {"blank person is no filter", makeDocument("Letter", "x", 0), {.personName = "  "}, 0.05},
        {"action without a match still counts", makeDocument("Plain", "x", 0),
         {.keywords = {"zzz"}, .actionIntent = QueryActionIntent::sent}, 0.05},
        {"signed by the person", makeDocument("NDA signed by Ann Lee", "x", 0),
         {.personName = "ann lee", .actionIntent = QueryActionIntent::signed_}, 0.2 + 0.15 + 0.1 + 0.05},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(scorer.scoreDocument(row.document, queryOf(row.query)), row.expected, 1e-9) << row.name;
    }
}

TEST_F(SearchScoringServiceTest, DateRangeTestsUpdateTimeForSignedSentAndReceived) {
    Document document = makeDocument("Contract", "x", 100);
    document.updatedAt = kNow - days(2);
    const QueryDateTime weekAgo = QueryDateTime::fromSecondsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>((kNow - days(7)).time_since_epoch()).count());
    const QueryDateTime now = QueryDateTime::fromSecondsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(kNow.time_since_epoch()).count());
    const QueryDateRange lastWeek{weekAgo, now};

    EXPECT_EQ(scorer.scoreDocument(document, queryOf({.dateRange = lastWeek})), 0.0);
    EXPECT_GT(scorer.scoreDocument(document, queryOf({.dateRange = lastWeek, .actionIntent = QueryActionIntent::signed_})),
              0.0);
    EXPECT_EQ(scorer.scoreDocument(document, queryOf({.dateRange = lastWeek, .actionIntent = QueryActionIntent::created})),
              0.0);
    // Both ends are inclusive.
    Document atStart = makeDocument("Edge", "x", 7);
    EXPECT_NEAR(scorer.scoreDocument(atStart, queryOf({.dateRange = lastWeek})), 0.2 + (1.0 - 7.0 / 365) * 0.05, 1e-9);
}

TEST_F(SearchScoringServiceTest, DateRangeIsLocalTime) {
    // 23:30 UTC the day before is 00:30 of the range's day on a UTC+1 device.
    FixedOffsetTimeZone plusOne{hours(1)};
    SearchScoringService localScorer{clock, plusOne};
    Document document = makeDocument("Doc", "x", 0);
    document.createdAt = kNow - hours(9) + std::chrono::minutes(30);  // 23:30 UTC the day before, 00:30 local
    const QueryDateTime day = QueryDateTime::fromSecondsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(kNow.time_since_epoch()).count());
    const QueryDateRange today{QueryDateTime{day.year, day.month, day.day, 0, 0, 0},
                               QueryDateTime{day.year, day.month, day.day, 23, 59, 59}};
    EXPECT_GT(localScorer.scoreDocument(document, queryOf({.dateRange = today})), 0.0);
    EXPECT_EQ(scorer.scoreDocument(document, queryOf({.dateRange = today})), 0.0);
}

TEST_F(SearchScoringServiceTest, RankDropsZeroScoresAndSortsBestFirst) {
    const std::vector<Document> documents = {makeDocument("Other", "nothing", 0),
                                             makeDocument("Body", "the tax is due", 0),
                                             makeDocument("Tax return", "tax", 0)};
    const std::vector<ScoredDocument> ranked = scorer.rankDocuments(documents, queryOf({.keywords = {"tax"}}));
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[0].document.title, "Tax return");
    EXPECT_EQ(ranked[1].document.title, "Body");
    ASSERT_EQ(ranked[1].citations.size(), 1u);
    EXPECT_EQ(ranked[1].citations[0].snippet, "the tax is due");

    EXPECT_TRUE(scorer.rankDocuments(documents, ParsedQuery(ParsedQuery::Fields{})).empty());
}

TEST(SearchCitationsTest, CutsWindowsAroundTheFirstHits) {
    struct Row {
        const char* name;
        std::optional<std::string> text;
        std::vector<std::string> keywords;
        std::vector<SearchCitation> expected;
    };
    const std::string longText = std::string(50, 'a') + "needle" + std::string(944, 'b');
    const std::string farText = std::string(200, 'a') + "needle" + std::string(10, 'b');
    const std::vector<Row> rows = {
        {"no text", std::nullopt, {"x"}, {}},
        {"blank text", "  \n ", {"x"}, {}},
        {"no keywords", "text", {}, {}},
        {"hit at 50 of 1000", longText, {"needle"},
         {{longText.substr(0, 50 + 6 + 160) + "...", 1}}},
        {"hit far from the start", farText, {"needle"}, {{"..." + farText.substr(110), 1}}},
        {"case-insensitive, white space collapsed", "One\t\tTWO  three", {"two"}, {{"One TWO three", 1}}},
        {"paragraph number", "first\n\nsecond\n  \n\nthird hit", {"hit"}, {{"first second third hit", 3}}},
        {"single line breaks are no paragraphs", "a\nb\nc hit", {"hit"}, {{"a b c hit", 1}}},
        {"missing keyword passed over", "alpha beta", {"zzz", "beta"}, {{"alpha beta", 1}}},
        {"at most three", "a b c d", {"a", "b", "c", "d"}, {{"a b c d", 1}, {"a b c d", 1}, {"a b c d", 1}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SearchCitations::build(row.text, row.keywords), row.expected) << row.name;
    }
}

TEST(SearchCitationsTest, CountsUtf16UnitsAndLowerCasesUnicode) {
    const std::string text = std::string(100, 'x') + "MÜLLER";
    const std::vector<SearchCitation> citations = SearchCitations::build(text, {"müller"});
    ASSERT_EQ(citations.size(), 1u);
    EXPECT_EQ(citations[0].snippet, "..." + std::string(90, 'x') + "MÜLLER");
    EXPECT_EQ(citations[0].label(), "P1: " + citations[0].snippet);
}

}  // namespace
}  // namespace quorvel::search
