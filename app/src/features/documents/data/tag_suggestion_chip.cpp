#include "features/documents/data/tag_suggestion_chip.h"

#include <algorithm>
#include <cmath>

namespace quorvel::documents::tag_chip {

std::optional<std::string> badgeText(bool selected, std::optional<double> confidence) {
    if (selected || !confidence) {
        return std::nullopt;
    }
    return std::to_string(std::lround(*confidence * 100.0)) + "%";
}

std::uint32_t badgeColor(double confidence) {
    if (confidence >= 0.9) {
        return 0x2E7D32;
    }
    if (confidence >= 0.75) {
        return 0x689F38;
    }
    if (confidence >= 0.6) {
        return 0xFFA000;
    }
    return 0x757575;
}

std::string tooltip(bool selected, const std::optional<std::string>& given) {
    if (given) {
        return *given;
    }
    return std::string("Tap to ") + (selected ? "remove" : "add") + " tag";
}

std::vector<SuggestedTag> offeredSuggestions(const std::vector<SuggestedTag>& suggestions,
                                             const std::vector<std::string>& selectedTags) {
    std::vector<SuggestedTag> offered;
    const std::size_t best = std::min(suggestions.size(), kPanelSuggestions);
    for (std::size_t index = 0; index < best; ++index) {
        const SuggestedTag& suggestion = suggestions[index];
        if (std::find(selectedTags.begin(), selectedTags.end(), suggestion.tag) == selectedTags.end()) {
            offered.push_back(suggestion);
        }
    }
    return offered;
}

}  // namespace quorvel::documents::tag_chip
