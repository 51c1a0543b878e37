#include "core/policy/policy_value_parsers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel::policy {
namespace {

using Domains = std::optional<std::vector<std::string>>;

PolicyValue text(std::string value) { return PolicyValue::text(std::move(value)); }
PolicyValue integer(std::int64_t value) { return PolicyValue::integer(value); }
PolicyValue texts(std::vector<std::string> items) {
    std::vector<PolicyValue> values;
    for (std::string& item : items) {
        values.push_back(PolicyValue::text(std::move(item)));
    }
    return PolicyValue::list(std::move(values));
}

TEST(PolicyBoolTest, AcceptsBooleansOneZeroAndTheWords) {
    struct Row {
        const char* name;
        PolicyValue value;
        std::optional<bool> expected;
    };
    const Row rows[] = {
        {"boolean true", PolicyValue::boolean(true), true},
        {"boolean false", PolicyValue::boolean(false), false},
        {"integer 1", integer(1), true},
        {"integer 0", integer(0), false},
        {"integer 2", integer(2), std::nullopt},
        {"integer -1", integer(-1), std::nullopt},
        {"text yes, padded, upper case", text("  YES\t"), true},
        {"text On", text("On"), true},
        {"text 1", text("1"), true},
        {"text true", text("true"), true},
        {"text off", text("off"), false},
        {"text No", text("No"), false},
        {"text 0", text(" 0 "), false},
        {"text FALSE", text("FALSE"), false},
        {"text maybe", text("maybe"), std::nullopt},
        {"empty text", text(""), std::nullopt},
        {"text 2", text("2"), std::nullopt},
        {"list", texts({"true"}), std::nullopt},
        {"unsupported", PolicyValue::unsupported("float"), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(parsePolicyBool(row.value), row.expected) << row.name;
    }
}

TEST(PolicyTelemetryLevelTest, AcceptsTheLevelsByNumberAndName) {
    struct Row {
        const char* name;
        PolicyValue value;
        std::optional<TelemetryLevel> expected;
    };
    const Row rows[] = {
        {"0", integer(0), TelemetryLevel::off},
        {"1", integer(1), TelemetryLevel::crash},
        {"2", integer(2), TelemetryLevel::usage},
        {"3", integer(3), std::nullopt},
        {"Usage, padded", text(" Usage "), TelemetryLevel::usage},
        {"CRASH", text("CRASH"), TelemetryLevel::crash},
        {"number as text", text("2"), std::nullopt},
        {"boolean", PolicyValue::boolean(false), std::nullopt},
        {"unsupported", PolicyValue::unsupported("null"), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(parsePolicyTelemetryLevel(row.value), row.expected) << row.name;
    }
}

TEST(PolicyUpdateChannelTest, AcceptsStableAndBetaOnly) {
    EXPECT_EQ(parsePolicyUpdateChannel(text(" Beta ")), UpdateChannel::beta);
    EXPECT_EQ(parsePolicyUpdateChannel(text("STABLE")), UpdateChannel::stable);
    EXPECT_EQ(parsePolicyUpdateChannel(text("nightly")), std::nullopt);
    EXPECT_EQ(parsePolicyUpdateChannel(text("")), std::nullopt);
    EXPECT_EQ(parsePolicyUpdateChannel(integer(1)), std::nullopt);
}

TEST(PolicyDomainsTest, TextsAndLists) {
    const std::string label63(63, 'a');
    const std::string label64(64, 'a');
    // 4 labels of 61 letters and their dots (248) plus "a.com" (5): 253 characters.
    const std::string name61(61, 'b');
    const std::string longest = name61 + "." + name61 + "." + name61 + "." + name61 + ".a.com";
    ASSERT_EQ(longest.size(), 253u);

    struct Row {
        const char* name;
        PolicyValue value;
        Domains expected;
    };
    const Row rows[] = {
        {"text: at sign, upper case, runs of separators",
         text("@Example.com;corp.example.org,,example.com"),
         Domains({"example.com", "corp.example.org"})},
        {"text: two semicolons and a trailing comma", text("EXAMPLE.COM;;Other.org,"),
         Domains({"example.com", "other.org"})},
        {"text: line breaks and blanks", text(" a.com \r\n b.org\n"), Domains({"a.com", "b.org"})},
        {"list of domains", texts({"@Example.com", "corp.example.org", "example.com"}),
         Domains({"example.com", "corp.example.org"})},
        {"list with an empty entry", texts({"example.com", ""}), std::nullopt},
        {"list with a blank entry", texts({"example.com", "  "}), std::nullopt},
        {"list with a number", PolicyValue::list({text("example.com"), integer(1)}), std::nullopt},
        {"empty list", PolicyValue::list({}), std::nullopt},
        {"text of separators only", text(";,\r\n;"), std::nullopt},
        {"empty text", text(""), std::nullopt},
        {"single label", text("example.com,localhost"), std::nullopt},
        {"underscore", text("my_corp.com"), std::nullopt},
        {"label starting with a hyphen", text("-corp.com"), std::nullopt},
        {"label ending with a hyphen", text("corp-.com"), std::nullopt},
        {"inner hyphen", text("my-corp.com"), Domains({"my-corp.com"})},
        {"digits in inner labels", text("1.2.example.com"), Domains({"1.2.example.com"})},
        {"digit in the last label", text("example.c0m"), std::nullopt},
        {"one-letter last label", text("example.c"), std::nullopt},
        {"63-letter label", text(label63 + ".com"), Domains({label63 + ".com"})},
        {"64-letter label", text(label64 + ".com"), std::nullopt},
        {"253 characters", text(longest), Domains({longest})},
        {"254 characters", text("b" + longest), std::nullopt},
        {"two at signs", text("@@example.com"), std::nullopt},
        {"trailing dot", text("example.com."), std::nullopt},
        {"empty label", text("example..com"), std::nullopt},
        {"blank inside", text("exa mple.com"), std::nullopt},
        {"non-ASCII letter", text("bücher.de"), std::nullopt},
        {"number", integer(1), std::nullopt},
        {"unsupported", PolicyValue::unsupported("object"), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(parsePolicyDomains(row.value), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace quorvel::policy
