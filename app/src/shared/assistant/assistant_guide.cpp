#include "shared/assistant/assistant_guide.h"

namespace quorvel {

const std::array<AssistantGuideEntry, 7>& assistantGuideEntries() {
    static constexpr std::array<AssistantGuideEntry, 7> entries{{
        {AssistantKind::ovessa, GuideTitleSource::catalog, "assistantTitle", "assistantGuideOvessa"},
        {AssistantKind::aiHub, GuideTitleSource::catalog, "aiAssistantTitle", "assistantGuideAiHub"},
        {AssistantKind::askLibrary, GuideTitleSource::catalog, "corpusChatTitle", "assistantGuideAskLibrary"},
        {AssistantKind::legal, GuideTitleSource::uiText, "Legal agent", "assistantGuideLegal"},
        {AssistantKind::ledgerine, GuideTitleSource::catalog, "ledgerineAssistant", "assistantGuideLedgerine"},
        {AssistantKind::workforce, GuideTitleSource::uiText, "AI Workforce", "assistantGuideWorkforce"},
        {AssistantKind::studio, GuideTitleSource::catalog, "studioTitle", "assistantGuideStudio"},
    }};
    return entries;
}

std::string_view assistantKindName(AssistantKind kind) {
    switch (kind) {
        case AssistantKind::ovessa:
            return "ovessa";
        case AssistantKind::aiHub:
            return "aiHub";
        case AssistantKind::askLibrary:
            return "askLibrary";
        case AssistantKind::legal:
            return "legal";
        case AssistantKind::ledgerine:
            return "ledgerine";
        case AssistantKind::workforce:
            return "workforce";
        case AssistantKind::studio:
            return "studio";
    }
    return "ovessa";
}

}  // namespace quorvel
