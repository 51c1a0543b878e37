#pragma once

#include <array>
#include <string_view>

namespace quorvel {

// The assistants that share the guide, in the guide's order.
enum class AssistantKind { ovessa, aiHub, askLibrary, legal, ledgerine, workforce, studio };

// Where an entry's title comes from: a catalog key, or an English text shown through the UI
// text table.
enum class GuideTitleSource { catalog, uiText };

struct AssistantGuideEntry {
    AssistantKind kind;
    GuideTitleSource titleSource;
    std::string_view title;           // catalog key or English UI text
    std::string_view descriptionKey;  // catalog key
};

inline constexpr std::string_view kAssistantGuideTitleKey = "assistantGuideTitle";
inline constexpr std::string_view kAssistantGuideCurrentKey = "assistantGuideCurrent";
inline constexpr double kAssistantGuideMaxWidth = 640.0;
inline constexpr double kAssistantGuideMaxHeightFraction = 0.85;
inline constexpr double kAssistantGuideIconSize = 20.0;

const std::array<AssistantGuideEntry, 7>& assistantGuideEntries();

// The kind's code name ("aiHub"...), used in object names such as "assistant_guide_aiHub".
std::string_view assistantKindName(AssistantKind kind);

}  // namespace quorvel
