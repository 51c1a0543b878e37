#include "core/ai/ai_gateway_script.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace quorvel::ai {
namespace {

TEST(AiGatewayScriptTest, FirstMatchingRuleAnswersElseEmpty) {
    const AiGatewayScript script = AiGatewayScript::parse(R"({"rules": [
        {"whenPromptContains": "invoice", "answer": "first"},
        {"whenPromptContains": "invoice total", "answer": "never reached"},
        {"whenPromptContains": "Tax", "answer": "tax"}]})");
    EXPECT_EQ(script.answerFor("the invoice total"), "first");
    EXPECT_EQ(script.answerFor("my Tax return"), "tax");
    EXPECT_EQ(script.answerFor("my tax return"), "") << "matching is case-sensitive";
    EXPECT_EQ(AiGatewayScript().answerFor("anything"), "");
    EXPECT_EQ(AiGatewayScript(std::vector<AiGatewayScriptRule>{{"", "always"}}).answerFor("anything"), "always");
}

TEST(AiGatewayScriptTest, RefusesWhatIsNotAScript) {
    struct Case {
        const char* name;
        std::string json;
    };
    const Case cases[] = {
        {"not json", "rules: []"},
        {"a list", R"([{"whenPromptContains": "a", "answer": "b"}])"},
        {"no rules", R"({"rule": []})"},
        {"rules not a list", R"({"rules": {}})"},
        {"rule not an object", R"({"rules": ["a"]})"},
        {"answer missing", R"({"rules": [{"whenPromptContains": "a"}]})"},
        {"answer not text", R"({"rules": [{"whenPromptContains": "a", "answer": 3}]})"},
        {"broken utf-8", "{\"rules\": [{\"whenPromptContains\": \"\xC3\", \"answer\": \"b\"}]}"},
        {"deep nesting", std::string(100, '[') + std::string(100, ']')},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(AiGatewayScript::parse(c.json), AiGatewayScriptError) << c.name;
    }
}

TEST(AiGatewayScriptTest, LoadsAFileAndReportsAMissingOne) {
    const std::filesystem::path folder = ::testing::TempDir();
    const std::filesystem::path path = folder / "ai_gateway_script_test.json";
    {
        std::ofstream file(path, std::ios::binary);
        file << R"({"rules": [{"whenPromptContains": "q3", "answer": "{\"keywords\": [\"travel\"]}"}]})";
    }
    EXPECT_EQ(AiGatewayScript::load(path).answerFor("q3 spending"), R"({"keywords": ["travel"]})");
    std::filesystem::remove(path);
    EXPECT_THROW(AiGatewayScript::load(path), AiGatewayScriptError);
}

}  // namespace
}  // namespace quorvel::ai
