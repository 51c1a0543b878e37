#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/ai/ai_gateway_script.h"
#include "core/ai/studio_ai_gateway.h"

namespace quorvel::ai {

// The default build's gateway: local and deterministic, no network. Generation answers come
// from an AiGatewayScript (the first rule whose text the prompt contains; else the empty text),
// answered by the model that was asked; embeddings are HashedTextEmbedding vectors. Answers are
// ready at once, so the caller's time-out never runs out.
class ScriptedAiGateway final : public StudioAiGateway {
public:
    // The setting (an environment variable of the app) that names the script file.
    static constexpr std::string_view kScriptPathSetting = "QUORVEL_AI_GATEWAY_SCRIPT";

    // The scheduler is borrowed and must outlive the gateway and its futures.
    explicit ScriptedAiGateway(Scheduler& scheduler, AiGatewayScript script = {});

    // The gateway over the script at `path`; an empty path gives the empty script. Throws
    // AiGatewayScriptError when the file cannot be read or parsed.
    static ScriptedAiGateway fromScriptFile(Scheduler& scheduler, const std::filesystem::path& path);

    Future<AiGenerateResponse> generateContent(AiGenerateRequest request, Scheduler::Duration timeout) override;
    Future<std::vector<AiEmbedding>> embedTexts(std::vector<std::string> texts, Scheduler::Duration timeout) override;

    void setScript(AiGatewayScript script) { script_ = std::move(script); }
    const AiGatewayScript& script() const { return script_; }
    // Every generation request so far, oldest first (what a developer console or a test reads).
    const std::vector<AiGenerateRequest>& requests() const { return requests_; }

private:
    Scheduler& scheduler_;
    AiGatewayScript script_;
    std::vector<AiGenerateRequest> requests_;
};

}  // namespace quorvel::ai
