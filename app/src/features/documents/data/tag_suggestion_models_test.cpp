#include "features/documents/data/tag_suggestion_models.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "features/documents/data/tag_suggestion_category.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono_literals;

const FixedOffsetTimeZone kZone{2h};

// 2024-03-05T14:07:09.120 local (+02:00).
LocalDateTime sampleTime() {
    const auto instant = WallClock::TimePoint(std::chrono::sys_days(std::chrono::year{2024} / 3 / 5) + 12h + 7min +
                                              9s + 120ms);
    return LocalDateTime::at(instant, kZone);
}

TEST(TagCategoryTest, NamesAndColoursFollowTheDeclarationOrder) {
    ASSERT_EQ(allTagCategories().size(), 25u);
    EXPECT_EQ(allTagCategories().front(), TagCategory::financial);
    EXPECT_EQ(allTagCategories().back(), TagCategory::custom);
    for (const TagCategory category : allTagCategories()) {
        EXPECT_EQ(tagCategoryNamed(tagCategoryName(category)), category) << tagCategoryName(category);
    }
    EXPECT_EQ(tagCategoryName(TagCategory::needsSignature), "needsSignature");
    EXPECT_EQ(tagCategoryNamed("NeedsSignature"), std::nullopt);
    EXPECT_EQ(tagCategoryColor(TagCategory::financial), 0x2E7D32u);
    EXPECT_EQ(tagCategoryColor(TagCategory::pending), 0xF9A825u);
    EXPECT_EQ(tagCategoryColor(TagCategory::custom), 0x546E7Au);
}

TEST(TagSuggestionModelsTest, JsonFormsKeepTheirKeyOrder) {
    const TagRule rule{"Gas Bill", TagCategory::utilities, {"gas bill"}, {"gasoline"}, 0.9, "x", std::nullopt, std::nullopt};
    EXPECT_EQ(rule.toJson().dump(),
              R"({"tag":"Gas Bill","category":"utilities","keywords":["gas bill"],"negative_keywords":["gasoline"],)"
              R"("base_confidence":0.9})");

    const SuggestedTag tag{"Paid", TagCategory::paid, 0.5, "Found \"paid\"", false, false};
    EXPECT_EQ(tag.toJson().dump(), R"({"tag":"Paid","category":"paid","confidence":0.5,"reason":"Found \"paid\"",)"
                                   R"("is_user_accepted":false,"is_user_rejected":false})");

    const TagSuggestionResult result{{tag}, sampleTime(), "doc-1", 3};
    EXPECT_EQ(result.toJson().dump(), R"({"suggestions":[)" + tag.toJson().dump() +
                                          R"(],"analyzed_at":"2024-03-05T14:07:09.120","document_id":"doc-1",)"
                                          R"("total_rules_matched":3})");

    EXPECT_EQ((TagSuggestion{"Tax", 0.75}).toMap().dump(), R"({"tag":"Tax","confidence":0.75})");
}

TEST(TagSuggestionModelsTest, TextFormsNameEveryFieldInOrder) {
    const SuggestedTag tag{"Paid", TagCategory::paid, 1.0, "r", false, true};
    EXPECT_EQ(tag.toString(),
              "SuggestedTag(tag: Paid, category: TagCategory.paid, confidence: 1.0, reason: r, isUserAccepted: false, "
              "isUserRejected: true)");
    const TagRule rule{"A", TagCategory::legal, {"a", "b"}, {}, 0.95};
    EXPECT_EQ(rule.toString(),
              "TagRule(tag: A, category: TagCategory.legal, keywords: [a, b], negativeKeywords: [], baseConfidence: "
              "0.95, documentTypeMatch: null, amountPattern: null, datePattern: null)");
    UserTagPreferences learned;
    learned.acceptedTags = {{"Tax", 2}};
    EXPECT_EQ(learned.toString(),
              "UserTagPreferences(acceptedTags: {Tax: 2}, rejectedTags: {}, favoriteTags: [], hiddenCategories: [], "
              "lastUpdated: null)");
}

TEST(TagSuggestionModelsTest, EqualValuesHashAlike) {
    const SuggestedTag a{"Paid", TagCategory::paid, 0.5, "r"};
    SuggestedTag b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    b.isUserAccepted = true;
    EXPECT_NE(a, b);
    UserTagPreferences first;
    first.rejectedTags = {{"x", 1}};
    UserTagPreferences second = first;
    EXPECT_EQ(first.hash(), second.hash());
    second.lastUpdated = sampleTime();
    EXPECT_NE(first, second);
}

TEST(UserTagPreferencesTest, StoredFormRoundTrips) {
    UserTagPreferences learned;
    learned.acceptedTags = {{"Tax", 2}, {"Loan", 1}};
    learned.rejectedTags = {{"NDA", 4}};
    learned.favoriteTags = {"b", "a"};
    learned.hiddenCategories = {"legal"};
    learned.lastUpdated = sampleTime();
    const std::string text = learned.toJson().dump();
    EXPECT_EQ(text, R"({"accepted_tags":{"Loan":1,"Tax":2},"rejected_tags":{"NDA":4},"favorite_tags":["b","a"],)"
                    R"("hidden_categories":["legal"],"last_updated":"2024-03-05T14:07:09.120"})");
    EXPECT_EQ(UserTagPreferences::fromStoredText(text, kZone), learned);

    learned.lastUpdated.reset();
    EXPECT_FALSE(learned.toJson().contains("last_updated"));
    EXPECT_EQ(UserTagPreferences::fromStoredText(learned.toJson().dump(), kZone), learned);
}

TEST(UserTagPreferencesTest, ReadsLenientlyWhereAllowed) {
    EXPECT_EQ(UserTagPreferences::fromStoredText("{}", kZone), UserTagPreferences{});
    EXPECT_EQ(UserTagPreferences::fromStoredText(
                  R"({"accepted_tags":null,"rejected_tags":null,"favorite_tags":null,"hidden_categories":null,)"
                  R"("last_updated":null})",
                  kZone),
              UserTagPreferences{});
    const auto counts =
        UserTagPreferences::fromStoredText(R"({"accepted_tags":{"a":2.7,"b":-1.5,"c":3},"rejected_tags":{"d":1e300}})", kZone);
    EXPECT_EQ(counts.acceptedCount("a"), 2);
    EXPECT_EQ(counts.acceptedCount("b"), -1);
    EXPECT_EQ(counts.acceptedCount("c"), 3);
    EXPECT_GT(counts.rejectedCount("d"), 0);
    EXPECT_EQ(counts.acceptedCount("missing"), 0);
}

TEST(UserTagPreferencesTest, RefusesEntriesOfTheWrongKind) {
    const char* rows[] = {
        "not json",
        "[]",
        "\"text\"",
        R"({"accepted_tags":[]})",
        R"({"accepted_tags":{"a":"2"}})",
        R"({"rejected_tags":{"a":true}})",
        R"({"favorite_tags":"a"})",
        R"({"hidden_categories":[1]})",
        R"({"last_updated":5})",
        R"({"last_updated":"yesterday"})",
    };
    for (const char* row : rows) {
        EXPECT_THROW(UserTagPreferences::fromStoredText(row, kZone), TagPreferencesFormatError) << row;
    }
}

}  // namespace
}  // namespace quorvel::documents
