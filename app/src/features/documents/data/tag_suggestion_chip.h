#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/documents/data/tag_suggestion_models.h"

// What the tag chips of the document detail screen show, decided without the widgets: the
// confidence badge, the tooltip and which suggestions the panel offers.
namespace quorvel::documents::tag_chip {

inline constexpr std::string_view kLoadingText = "Analyzing document...";
// The panel offers at most this many of the best suggestions.
inline constexpr std::size_t kPanelSuggestions = 6;

// "87%" for an unselected chip with a confidence; nothing otherwise (a selected chip shows a mark).
std::optional<std::string> badgeText(bool selected, std::optional<double> confidence);

// 0xRRGGBB behind the badge: green from 0.9, light green from 0.75, amber from 0.6, else grey.
std::uint32_t badgeColor(double confidence);

// The given tooltip, else "Tap to remove tag" (selected) or "Tap to add tag".
std::string tooltip(bool selected, const std::optional<std::string>& given);

// Those of the first kPanelSuggestions suggestions whose tag is not selected yet, in order.
std::vector<SuggestedTag> offeredSuggestions(const std::vector<SuggestedTag>& suggestions,
                                             const std::vector<std::string>& selectedTags);

}  // namespace quorvel::documents::tag_chip
