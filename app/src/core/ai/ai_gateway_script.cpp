#include "core/ai/ai_gateway_script.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "text/json_nesting.h"
#include "text/utf8.h"

namespace quorvel::ai {
namespace {

constexpr const char* kRulesKey = "rules";
constexpr const char* kContainsKey = "whenPromptContains";
constexpr const char* kAnswerKey = "answer";

std::string textField(const nlohmann::json& rule, const char* key, std::size_t index) {
    const auto found = rule.find(key);
    if (found == rule.end() || !found->is_string()) {
        throw AiGatewayScriptError("rule " + std::to_string(index) + ": \"" + key + "\" must be a text");
    }
    return found->get<std::string>();
}

}  // namespace

AiGatewayScript AiGatewayScript::parse(std::string_view json) {
    if (json.size() > kMaxFileBytes) {
        throw AiGatewayScriptError("the script is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
    if (!text::isValidUtf8(json)) {
        throw AiGatewayScriptError("the script is not UTF-8 text");
    }
    if (!text::jsonNestingWithin(json, kMaxJsonDepth)) {
        throw AiGatewayScriptError("the script nests too deeply");
    }
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded()) {
        throw AiGatewayScriptError("the script is not valid JSON");
    }
    if (!document.is_object()) {
        throw AiGatewayScriptError("the script must be a JSON object");
    }
    const auto rules = document.find(kRulesKey);
    if (rules == document.end() || !rules->is_array()) {
        throw AiGatewayScriptError("the script needs a \"rules\" list");
    }
    if (rules->size() > kMaxRules) {
        throw AiGatewayScriptError("the script has more than " + std::to_string(kMaxRules) + " rules");
    }
    std::vector<AiGatewayScriptRule> parsed;
    parsed.reserve(rules->size());
    std::size_t index = 0;
    for (const nlohmann::json& rule : *rules) {
        if (!rule.is_object()) {
            throw AiGatewayScriptError("rule " + std::to_string(index) + " must be an object");
        }
        parsed.push_back({textField(rule, kContainsKey, index), textField(rule, kAnswerKey, index)});
        ++index;
    }
    return AiGatewayScript(std::move(parsed));
}

AiGatewayScript AiGatewayScript::load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw AiGatewayScriptError("cannot open the script " + path.string());
    }
    std::string bytes;
    char buffer[64 * 1024];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (bytes.size() > kMaxFileBytes) {
            throw AiGatewayScriptError("the script is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        }
    }
    if (file.bad()) {
        throw AiGatewayScriptError("cannot read the script " + path.string());
    }
    return parse(bytes);
}

std::string AiGatewayScript::answerFor(std::string_view prompt) const {
    for (const AiGatewayScriptRule& rule : rules_) {
        if (prompt.find(rule.promptContains) != std::string_view::npos) {
            return rule.answer;
        }
    }
    return {};
}

}  // namespace quorvel::ai
