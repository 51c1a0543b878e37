#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "core/async/future.h"

namespace quorvel::search {

// How far the user lets AI go, as the app-wide AI call guard reports it (organisation policy
// already applied): nothing, on-device models only, or on-device and cloud models.
enum class QueryAiMode { off, localOnly, on };

// A language model that can read a library query: the cloud search model or the on-device
// generator. The parser sends one prompt and reads the text answer.
class SemanticQueryModel {
public:
    virtual ~SemanticQueryModel() = default;

    // The on-device generator loads lazily and is skipped until it has; a cloud model always is.
    virtual bool isInitialized() const { return true; }
    // The model's answer to the prompt, at most `maxOutputTokens` long. May fail with any
    // exception; the parser absorbs it.
    virtual Future<std::string> generate(const std::string& prompt, int maxOutputTokens) = 0;
};

// What the cloud search model is built with, for whoever wires the AI gateway in.
struct SemanticQueryCloudModelSettings {
    static constexpr const char* kModelName = "gemini-3.6-flash";
    static constexpr int kMaxOutputTokens = 512;
    static constexpr double kTemperature = 0.2;
};

// The error of the on-device generator. what() is "LlmInferenceException: <message>", followed
// by " (cause: <cause>)" when a platform error caused it.
class LlmInferenceException : public std::runtime_error {
public:
    explicit LlmInferenceException(std::string message, std::optional<std::string> cause = std::nullopt);

    const std::string& message() const { return message_; }
    const std::optional<std::string>& cause() const { return cause_; }

private:
    std::string message_;
    std::optional<std::string> cause_;
};

}  // namespace quorvel::search
