#include "shared/layout/breakpoints.h"

#include <gtest/gtest.h>

#include <optional>

#include "shared/layout/responsive_layout.h"
#include "shared/layout/tool_app_bar_style.h"
#include "shared/layout/web_scaffold_state.h"

namespace quorvel::layout {
namespace {

TEST(BreakpointsTest, SwitchExactlyAtTheThresholds) {
    struct Row {
        double width;
        bool sideBySide;
        bool desktop;
    };
    const Row rows[] = {
        {0, false, false},    {599, false, false},   {599.9, false, false},
        {600, true, false},   {899, true, false},    {899.9, true, false},
        {900, true, true},    {1440, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        EXPECT_EQ(formRowsSideBySide(row.width), row.sideBySide);
        EXPECT_EQ(isDesktopSurface(row.width), row.desktop);
        EXPECT_EQ(usesDesktopPageChrome(row.width), row.desktop);
        EXPECT_EQ(pageSideInset(row.width, 20), row.desktop ? 0.0 : 20.0);

        const ResponsiveLayout layout = ResponsiveLayout::forWidth(row.width);
        EXPECT_EQ(layout.formRows, row.sideBySide ? FormRowArrangement::sideBySide
                                                  : FormRowArrangement::stacked);
        EXPECT_EQ(layout.formRowGap, 16.0);
        EXPECT_EQ(layout.pageChrome,
                  row.desktop ? PageChrome::desktopHeader : PageChrome::plainPage);
        EXPECT_EQ(layout.showsSidebar, row.desktop);
        EXPECT_EQ(layout.sheet, row.desktop ? SheetPresentation::centredDialog
                                            : SheetPresentation::bottomSheet);
        EXPECT_EQ(layout.snackBarWidth, row.desktop ? std::optional<double>(560) : std::nullopt);
        EXPECT_EQ(layout.narrowBody.has_value(), !row.desktop);
    }
}

TEST(WebScaffoldStateTest, SidebarStartsExpandedAndFollowsItsActions) {
    WebScaffoldState state;
    EXPECT_TRUE(state.sidebarExpanded());
    EXPECT_EQ(state.sidebarWidth(900), 240.0);
    EXPECT_EQ(state.sidebarWidth(899.9), 0.0);

    state.toggleSidebar();
    EXPECT_FALSE(state.sidebarExpanded());
    EXPECT_EQ(state.sidebarWidth(1200), 72.0);
    state.collapseSidebar();  // stays collapsed, does not flip
    EXPECT_FALSE(state.sidebarExpanded());
    state.toggleSidebar();
    EXPECT_TRUE(state.sidebarExpanded());
    state.collapseSidebar();
    EXPECT_FALSE(state.sidebarExpanded());

    EXPECT_TRUE(WebScaffoldState{}.sidebarExpanded());
}

TEST(ToolAppBarStyleTest, ThemeAndBackButton) {
    const ToolAppBarStyle dark = ToolAppBarStyle::forTheme(true, true);
    EXPECT_EQ(dark.background, 0xFF0F172Au);
    EXPECT_EQ(dark.iconColor, 0xFFF8FAFCu);
    EXPECT_EQ(dark.actionIconColor, 0xFFCBD5E1u);
    EXPECT_EQ(dark.leadingGlyph, char32_t{61775});
    EXPECT_EQ(dark.titleSpacing, 0.0);

    const ToolAppBarStyle light = ToolAppBarStyle::forTheme(false, false);
    EXPECT_EQ(light.background, 0xFFFFFFFFu);
    EXPECT_EQ(light.iconColor, 0xFF0F172Au);
    EXPECT_EQ(light.actionIconColor, 0xFF475569u);
    EXPECT_FALSE(light.leadingGlyph.has_value());
    EXPECT_EQ(light.titleSpacing, 20.0);
}

}  // namespace
}  // namespace quorvel::layout
