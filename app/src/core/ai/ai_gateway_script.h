#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::ai {

// A script file that cannot be read or does not have the script's shape.
class AiGatewayScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One rule of the scripted gateway: a prompt that contains `promptContains` (plain text,
// case-sensitive) is answered with `answer`.
struct AiGatewayScriptRule {
    std::string promptContains{};
    std::string answer{};

    friend bool operator==(const AiGatewayScriptRule&, const AiGatewayScriptRule&) = default;
};

// The answers of the scripted gateway: ordered rules, the first that matches wins; no match
// answers the empty text.
//
// JSON form: {"rules": [{"whenPromptContains": "...", "answer": "..."}, ...]}. An empty
// "whenPromptContains" matches every prompt.
class AiGatewayScript {
public:
    // Limits on a script file, which comes from outside the app.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxRules = 10'000;
    static constexpr std::size_t kMaxJsonDepth = 16;

    AiGatewayScript() = default;
    explicit AiGatewayScript(std::vector<AiGatewayScriptRule> rules) : rules_(std::move(rules)) {}

    // Throws AiGatewayScriptError for text that is not a script (nothing partial is kept).
    static AiGatewayScript parse(std::string_view json);
    // Reads and parses the file; AiGatewayScriptError when it cannot be read or parsed.
    static AiGatewayScript load(const std::filesystem::path& path);

    // The answer of the first matching rule; empty when none matches.
    std::string answerFor(std::string_view prompt) const;

    const std::vector<AiGatewayScriptRule>& rules() const { return rules_; }

private:
    std::vector<AiGatewayScriptRule> rules_;
};

}  // namespace quorvel::ai
