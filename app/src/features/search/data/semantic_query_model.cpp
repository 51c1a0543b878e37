#include "features/search/data/semantic_query_model.h"

#include <utility>

namespace quorvel::search {
namespace {

std::string describe(const std::string& message, const std::optional<std::string>& cause) {
    std::string text = "LlmInferenceException: " + message;
    if (cause) {
        text += " (cause: " + *cause + ")";
    }
    return text;
}

}  // namespace

LlmInferenceException::LlmInferenceException(std::string message, std::optional<std::string> cause)
    : std::runtime_error(describe(message, cause)), message_(std::move(message)), cause_(std::move(cause)) {}

}  // namespace quorvel::search
