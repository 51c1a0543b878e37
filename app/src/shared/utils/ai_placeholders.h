#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvel {

// The bracketed gaps an AI model writes where the user must still supply something, in each of
// the 24 app languages.
class AiPlaceholders {
public:
    static constexpr std::size_t kLanguageCount = 24;

    // The user's name, e.g. "[YOUR NAME]". The code is matched exactly (case-sensitive, no
    // region); an absent or unknown code gives the English placeholder.
    static std::string_view yourName(std::optional<std::string_view> languageCode);
    // A missing metric, e.g. "[add metric]"; same lookup.
    static std::string_view addMetric(std::optional<std::string_view> languageCode);
    // The 24 codes of the table, in table order (English first).
    static const std::array<std::string_view, kLanguageCount>& supportedLanguageCodes();
};

}  // namespace quorvel
