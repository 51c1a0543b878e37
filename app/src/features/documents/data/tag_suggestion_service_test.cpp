#include "features/documents/data/tag_suggestion_service.h"

#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

WallClock::TimePoint utc(int year, unsigned month, unsigned day, std::chrono::microseconds time = 0us) {
    return WallClock::TimePoint(std::chrono::sys_days(std::chrono::year{year} / month / day)) + time;
}

class TagSuggestionServiceTest : public ::testing::Test {
protected:
    template <class T>
    T settle(Future<T> future) {
        scheduler.runUntilIdle();
        return future.value();
    }
    void settle(Future<void> future) {
        scheduler.runUntilIdle();
        future.value();
    }

    TagSuggestionResult suggest(std::optional<std::string> text, std::string title = "",
                                WallClock::TimePoint createdAt = utc(2021, 6, 1)) {
        return settle(service.suggestTags("doc-1", std::move(title), std::move(text), createdAt));
    }

    std::vector<std::string> tagsOf(const TagSuggestionResult& result) {
        std::vector<std::string> tags;
        for (const auto& suggestion : result.suggestions) {
            tags.push_back(suggestion.tag);
        }
        return tags;
    }

    void storeText(std::string text) {
        settle(preferences.backing().setString(std::string(TagSuggestionService::kPreferencesKey), std::move(text)));
    }

    nlohmann::json stored() {
        const auto& values = preferences.backing().values();
        const auto found = values.find(std::string(TagSuggestionService::kPreferencesKey));
        return found == values.end() ? nlohmann::json() : nlohmann::json::parse(std::get<std::string>(found->second));
    }

    ManualScheduler scheduler;
    FakeWallClock clock{utc(2025, 1, 2, 10h)};
    FixedOffsetTimeZone zone{1h};
    FakePreferencesStore preferences{scheduler};
    TagSuggestionService service{preferences, scheduler, clock, zone};
};

TEST_F(TagSuggestionServiceTest, NoTextAndNoTitleGiveNothingAtAll) {
    const TagSuggestionResult result = suggest(std::nullopt);
    EXPECT_TRUE(result.suggestions.empty());
    EXPECT_EQ(result.totalRulesMatched, 0);
    EXPECT_EQ(result.documentId, "doc-1");
    EXPECT_EQ(result.analyzedAt, LocalDateTime::at(clock.now(), zone));
    EXPECT_EQ(preferences.callCount(PreferencesOperation::Get), 0u);
}

TEST_F(TagSuggestionServiceTest, SuggestsFromTextAndTitleWithTheCreationYear) {
    const TagSuggestionResult result = suggest(std::string("Monthly subscription"), "Phone BILL");
    EXPECT_EQ(result.totalRulesMatched, 2);
    // Recurring 0.8 × (0.5 + 0.5 × 2/6) edges out Phone Bill 0.9 × (0.5 + 0.5 × 1/6).
    EXPECT_THAT(tagsOf(result), ElementsAre("2021", "Recurring", "Phone Bill"));
    EXPECT_EQ(result.suggestions[2].reason, "Found \"phone bill\"");
    EXPECT_EQ(result.analyzedAt, LocalDateTime::at(clock.now(), zone));
}

TEST_F(TagSuggestionServiceTest, TheCreationYearIsTheLocalOne) {
    // 23:30 UTC on new year's eve is already the next year at +01:00.
    EXPECT_THAT(tagsOf(suggest(std::string("text"), "", utc(2023, 12, 31, 23h + 30min))), ElementsAre("2024"));
    EXPECT_THAT(tagsOf(suggest(std::string("text from 2019"), "", utc(2023, 12, 31, 23h + 30min))),
                ElementsAre("2019"));
}

TEST_F(TagSuggestionServiceTest, ChoicesAreCountedAndStampedKeepingTheRest) {
    storeText(R"({"accepted_tags":{"Loan":1},"favorite_tags":["fav"],"hidden_categories":["legal"]})");
    settle(service.recordTagAccepted("Loan"));
    settle(service.recordTagRejected("Loan"));
    clock.set(utc(2025, 1, 3));
    settle(service.recordTagRejected("loan"));

    const nlohmann::json json = stored();
    EXPECT_EQ(json["accepted_tags"], nlohmann::json({{"Loan", 2}}));
    EXPECT_EQ(json["rejected_tags"], nlohmann::json({{"Loan", 1}, {"loan", 1}}));
    EXPECT_EQ(json["favorite_tags"], nlohmann::json({"fav"}));
    EXPECT_EQ(json["hidden_categories"], nlohmann::json({"legal"}));
    EXPECT_EQ(json["last_updated"], "2025-01-03T01:00:00.000");
}

TEST_F(TagSuggestionServiceTest, OverlappingChoicesAreAllCounted) {
    preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Hang);
    auto first = service.recordTagAccepted("Tax");
    auto second = service.recordTagAccepted("Tax");
    auto third = service.recordTagRejected("NDA");
    for (int round = 0; round < 5; ++round) {
        scheduler.runUntilIdle();
        preferences.releaseHung();
    }
    settle(first);
    settle(second);
    settle(third);
    EXPECT_EQ(stored()["accepted_tags"], nlohmann::json({{"Tax", 2}}));
    EXPECT_EQ(stored()["rejected_tags"], nlohmann::json({{"NDA", 1}}));
}

TEST_F(TagSuggestionServiceTest, LearnedRejectionsHideATagUntilItIsAccepted) {
    for (int time = 0; time < 4; ++time) {
        settle(service.recordTagRejected("Loan"));
    }
    TagSuggestionResult result = suggest(std::string("loan"));
    EXPECT_THAT(tagsOf(result), Not(Contains("Loan")));
    EXPECT_EQ(result.totalRulesMatched, 1);

    settle(service.recordTagAccepted("Loan"));
    result = suggest(std::string("loan"));
    ASSERT_THAT(tagsOf(result), Contains("Loan"));
    EXPECT_NEAR(result.suggestions[1].confidence, 0.85 * (0.5 + 0.5 / 6) - 0.15, 1e-12);
}

TEST_F(TagSuggestionServiceTest, UnreadablePreferencesCountAsNone) {
    const char* rows[] = {"not json", "[1]", R"({"accepted_tags":{"Loan":"many"}})"};
    for (const char* row : rows) {
        storeText(row);
        const TagSuggestionResult result = suggest(std::string("loan"));
        ASSERT_EQ(result.suggestions.size(), 2u) << row;
        EXPECT_NEAR(result.suggestions[1].confidence, 0.85 * (0.5 + 0.5 / 6), 1e-12) << row;
    }
    // The next choice overwrites the bad entry.
    settle(service.recordTagAccepted("Loan"));
    EXPECT_EQ(stored()["accepted_tags"], nlohmann::json({{"Loan", 1}}));

    // An entry of another preference type is unreadable too.
    settle(preferences.backing().setInt(std::string(TagSuggestionService::kPreferencesKey), 3));
    EXPECT_EQ(suggest(std::string("loan")).suggestions.size(), 2u);
}

TEST_F(TagSuggestionServiceTest, AStoreThatFailsNeverFailsTheCaller) {
    preferences.setAllBehaviours(FakeBehaviour::Fail);
    EXPECT_NO_THROW(settle(service.recordTagAccepted("Loan")));
    const TagSuggestionResult result = suggest(std::string("loan"));
    EXPECT_THAT(tagsOf(result), ElementsAre("2021", "Loan"));
    EXPECT_TRUE(preferences.backing().values().empty());
}

}  // namespace
}  // namespace quorvel::documents
