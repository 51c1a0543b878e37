#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>

#include "shared/assistant_qt/assistant_guide_sheet.h"
#include "shared/assistant_qt/chat_reply_parts.h"
#include "shared/assistant_qt/markdown_html.h"
#include "shared/assistant_qt/stellaro_frames.h"
#include "shared/assistant_qt/stellaro_pills.h"
#include "shared/assistant_qt/stellaro_surfaces.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::assistant {
namespace {

TEST(AssistantGuideSheetTest, MarksOnlyTheCurrentAssistant) {
    AssistantGuideSheet sheet(AssistantKind::aiHub);
    EXPECT_EQ(sheet.objectName(), "assistant_guide");
    EXPECT_EQ(sheet.heading().text(), "What can each assistant do?");
    const auto markers = sheet.findChildren<QLabel*>(QStringLiteral("assistant_guide_current"));
    ASSERT_EQ(markers.size(), 1);
    EXPECT_EQ(markers.front()->text(), "You are here");
    QWidget* aiHub = sheet.block(AssistantKind::aiHub);
    ASSERT_NE(aiHub, nullptr);
    EXPECT_TRUE(aiHub->isAncestorOf(markers.front()));
    for (const AssistantGuideEntry& entry : assistantGuideEntries()) {
        EXPECT_NE(sheet.block(entry.kind), nullptr) << assistantKindName(entry.kind);
    }
    EXPECT_EQ(sheet.block(AssistantKind::ovessa)->accessibleName(), "Ovessa");
    EXPECT_EQ(sheet.block(AssistantKind::legal)->accessibleName(), "Legal agent");
}

TEST(AssistantGuideButtonTest, NamedAndOpensTheSheetForItsKind) {
    QWidget window;
    auto* button = new AssistantGuideButton(AssistantKind::studio, 0xFF172033, &window);
    EXPECT_EQ(button->objectName(), "assistant_guide_button");
    EXPECT_EQ(button->accessibleName(), "What can each assistant do?");
    EXPECT_EQ(button->toolTip(), "What can each assistant do?");
    button->click();
    ASSERT_NE(button->openSheet(), nullptr);
    auto* sheet = button->openSheet()->findChild<AssistantGuideSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->block(AssistantKind::studio)->isAncestorOf(&sheet->currentMarker()));
    button->openSheet()->close();
}

TEST(ChatReplyPartsTest, ChipLabelsAndErrorText) {
    std::vector<ChatReplySource> sources = {
        {"Contract.pdf", "excerpt one", std::nullopt, std::nullopt, std::nullopt},
        {"Contract.pdf", "excerpt two", 3, std::nullopt, std::nullopt},
        {"Contract.pdf", "excerpt three", 2, 5, 14},
    };
    SourceChips chips(sources);
    EXPECT_EQ(chips.heading().text(), "Sources");
    ASSERT_EQ(chips.chips().size(), 3U);
    EXPECT_EQ(chips.chips()[0]->accessibleName(), "Contract.pdf");
    EXPECT_EQ(chips.chips()[1]->accessibleName(), "Part 3 of 3");
    EXPECT_EQ(chips.chips()[2]->accessibleName(), "Page 14");
    EXPECT_EQ(chips.chips()[2]->toolTip(), "excerpt three");

    ReplyErrorText withMessage(std::string("Timed out"), "partial");
    EXPECT_EQ(withMessage.textLabel().text(), "Timed out");
    ReplyErrorText withoutMessage(std::nullopt, "partial");
    EXPECT_EQ(withoutMessage.textLabel().text(), "partial");
}

TEST(MarkdownHtmlTest, EscapesTextAndStylesSpans) {
    TextStyle base;
    base.size = 14.0;
    base.color = 0xFF000000;
    const QString html = toHtml(parseInlineMarkdown("a <b> **bold** `x`", base));
    EXPECT_TRUE(html.contains("a &lt;b&gt; ")) << html.toStdString();
    EXPECT_TRUE(html.contains("font-size:14px;font-weight:700;color:rgba(0, 0, 0, 255);\">bold</span>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("font-family:'monospace'")) << html.toStdString();
}

TEST(StellaroViewsTest, IconFrameSizesAndFilterPill) {
    EXPECT_EQ(StellaroIconFrame("star", 0xFF173CFF, 46).iconSize(), 23);
    EXPECT_EQ(StellaroIconFrame("star", 0xFF173CFF, 45).iconSize(), 20);

    int chosen = 0;
    StellaroFilterPill selected("All", 3, true, [&chosen] { ++chosen; }, 0xFF173CFF);
    EXPECT_EQ(selected.textLabel().text(), "All 3");
    EXPECT_EQ(selected.accessibleName(), "All 3");
    selected.tap();
    StellaroFilterPill unselected("All", 0, false, [&chosen] { ++chosen; }, 0xFF173CFF);
    QTest::keyClick(&unselected, Qt::Key_Space);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(unselected.focusPolicy(), Qt::StrongFocus);
}

TEST(StellaroViewsTest, HeroPanelChipsRowAndSurfaceCardDefaults) {
    StellaroHeroPanel bare("star", "Inbox", "Things to review", 0xFF173CFF, {}, nullptr);
    EXPECT_FALSE(bare.hasChipsRow());
    EXPECT_EQ(bare.iconFrame().iconSize(), 23);
    StellaroHeroPanel withChips("star", "Inbox", "Things", 0xFF173CFF,
                                {new StellaroMetricPill("open", "4", 0xFF173CFF)}, nullptr);
    EXPECT_TRUE(withChips.hasChipsRow());

    StellaroSurfaceCard inert(new QLabel("x"), QMargins(), QMargins(), std::nullopt, nullptr);
    EXPECT_FALSE(inert.isTappable());
    EXPECT_EQ(inert.focusPolicy(), Qt::NoFocus);

    auto empty = makeEmptyMemoryState();
    EXPECT_EQ(empty->accessibleName(), "No memories yet");
}

}  // namespace
}  // namespace quorvel::assistant

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
