#include "cloud_local/rules/rule_context.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel::cloud_local {
namespace {

std::vector<std::string> pattern(std::initializer_list<const char*> segments) {
    return {segments.begin(), segments.end()};
}

TEST(RuleContextTest, PathsSplitIntoNonEmptySegments) {
    EXPECT_EQ(splitRulePath("a/b/c"), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_EQ(splitRulePath("a"), (std::vector<std::string_view>{"a"}));
    for (const char* bad : {"", "/", "a/", "/a", "a//b"}) {
        EXPECT_FALSE(splitRulePath(bad)) << '"' << bad << '"';
    }
}

TEST(RuleContextTest, PatternsMatchLiteralsWildcardsAndTails) {
    struct Case {
        std::string path;
        std::vector<std::string> pattern;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"documents/d1", pattern({"documents", "{id}"}), true},
        {"documents/d1", pattern({"folders", "{id}"}), false},
        {"documents/d1/versions/v1", pattern({"documents", "{id}"}), false},
        {"documents/d1/versions/v1", pattern({"documents", "{id}", "**"}), true},
        {"documents/d1", pattern({"documents", "{id}", "**"}), false},
        {"documents", pattern({"documents", "{id}"}), false},
        {"x/y", pattern({"{a}", "{b}"}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesRulePattern(*splitRulePath(c.path), c.pattern), c.matches) << c.path;
    }
}

TEST(RuleContextTest, UsableDocumentIds) {
    EXPECT_TRUE(isUsableDocumentId("d1"));
    EXPECT_TRUE(isUsableDocumentId("_x_"));
    EXPECT_TRUE(isUsableDocumentId(std::string(kMaxDocumentIdBytes, 'a')));
    for (const std::string& bad : std::vector<std::string>{"", ".", "..", "a/b", "__x__", "____",
                                                          std::string(kMaxDocumentIdBytes + 1, 'a')}) {
        EXPECT_FALSE(isUsableDocumentId(bad)) << bad.substr(0, 10);
    }
}

TEST(RuleContextTest, StoredTimesAreTimestampsOrTheirText) {
    const cloud::CloudTimestamp day{86'400'000'000};
    struct Case {
        std::string name;
        cloud::CloudValue value;
        std::optional<cloud::CloudTimestamp> time;
    };
    const std::vector<Case> cases = {
        {"timestamp", day, day},
        {"text with zone", "1970-01-02T00:00:00Z", day},
        {"text without zone", "1970-01-02T00:00:00.000", day},
        {"bare date", "1970-01-02", day},
        {"other text", "tomorrow", std::nullopt},
        {"number", 86'400'000, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeOf(&c.value), c.time) << c.name;
    }
    EXPECT_EQ(timeOf(nullptr), std::nullopt);
}

TEST(RuleContextTest, EmailsCompareTrimmedInLowerCase) {
    EXPECT_EQ(normalizedEmail(" \tBob@Example.COM \n"), "bob@example.com");
    EXPECT_EQ(normalizedEmail("   "), "");
}

}  // namespace
}  // namespace quorvel::cloud_local
