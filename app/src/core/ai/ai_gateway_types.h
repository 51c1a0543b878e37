#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvel::ai {

// The values of one call to the AI gateway: what a generation request carries and what comes
// back. Plain records, compared field by field.

struct AiTextPart {
    std::string text{};

    friend bool operator==(const AiTextPart&, const AiTextPart&) = default;
};

// One turn of the conversation sent to a model: "user" or "model" and its text parts.
struct AiContent {
    std::string role = "user";
    std::vector<AiTextPart> parts{};

    static AiContent userText(std::string text) { return AiContent{"user", {AiTextPart{std::move(text)}}}; }

    friend bool operator==(const AiContent&, const AiContent&) = default;
};

// Absent values leave the model's own defaults.
struct AiGenerationConfig {
    std::optional<int> maxOutputTokens{};
    std::optional<double> temperature{};

    friend bool operator==(const AiGenerationConfig&, const AiGenerationConfig&) = default;
};

enum class AiHarmCategory { harassment, hateSpeech, sexuallyExplicit, dangerousContent };
enum class AiHarmBlockThreshold { lowAndAbove, mediumAndAbove, onlyHigh, blockNone };
// Whether the threshold is measured on the harm's severity or on its probability.
enum class AiHarmBlockMethod { severity, probability };

struct AiSafetySetting {
    AiHarmCategory category = AiHarmCategory::harassment;
    AiHarmBlockThreshold threshold = AiHarmBlockThreshold::mediumAndAbove;
    AiHarmBlockMethod method = AiHarmBlockMethod::severity;

    friend bool operator==(const AiSafetySetting&, const AiSafetySetting&) = default;
};

struct AiGenerateRequest {
    std::string modelId{};
    std::vector<AiContent> contents{};
    AiGenerationConfig generation{};
    std::vector<AiSafetySetting> safetySettings{};

    // Every text part of every content, joined with line breaks.
    std::string promptText() const;

    friend bool operator==(const AiGenerateRequest&, const AiGenerateRequest&) = default;
};

struct AiGenerateResponse {
    // The model's answer; empty when it gave none.
    std::string text{};
    // The model that answered.
    std::string modelId{};

    friend bool operator==(const AiGenerateResponse&, const AiGenerateResponse&) = default;
};

// One vector of reals per embedded text, in the order of the texts.
using AiEmbedding = std::vector<double>;

}  // namespace quorvel::ai
