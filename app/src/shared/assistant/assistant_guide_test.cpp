#include "shared/assistant/assistant_guide.h"
#include "shared/assistant/source_chip_label.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(AssistantGuideTest, ListsSevenAssistantsInOrderWithTheirTexts) {
    const auto& entries = assistantGuideEntries();
    const AssistantKind order[] = {AssistantKind::ovessa,    AssistantKind::aiHub,     AssistantKind::askLibrary,
                                   AssistantKind::legal,     AssistantKind::ledgerine, AssistantKind::workforce,
                                   AssistantKind::studio};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].kind, order[i]) << i;
    }
    EXPECT_EQ(entries[0].title, "assistantTitle");
    EXPECT_EQ(entries[3].titleSource, GuideTitleSource::uiText);
    EXPECT_EQ(entries[3].title, "Legal agent");
    EXPECT_EQ(entries[5].title, "AI Workforce");
    EXPECT_EQ(entries[6].descriptionKey, "assistantGuideStudio");
    EXPECT_EQ(assistantKindName(AssistantKind::askLibrary), "askLibrary");
}

TEST(SourceChipLabelTest, PrefersPageThenPartThenTitle) {
    struct Case {
        const char* name;
        ChatReplySource source;
        SourceChipLabel expected;
    };
    const Case cases[] = {
        {"title only", {"Doc", "ex", std::nullopt, std::nullopt, std::nullopt},
         {SourceChipLabel::Kind::title, "Doc", 0, 0}},
        {"part with count", {"Doc", "ex", 2, 5, std::nullopt}, {SourceChipLabel::Kind::part, "", 2, 5}},
        {"part without count repeats the number", {"Doc", "ex", 3, std::nullopt, std::nullopt},
         {SourceChipLabel::Kind::part, "", 3, 3}},
        {"page wins over part", {"Doc", "ex", 3, 4, 12}, {SourceChipLabel::Kind::page, "", 12, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sourceChipLabel(c.source), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
