#include "shared/scaffolds/web_sidebar_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::scaffolds {
namespace {

std::vector<SidebarEntryId> idsOf(const std::vector<SidebarEntry>& entries) {
  std::vector<SidebarEntryId> ids;
  for (const auto& entry : entries) ids.push_back(entry.id);
  return ids;
}

const SidebarEntry& find(const std::vector<SidebarEntry>& entries, SidebarEntryId id) {
  return *std::find_if(entries.begin(), entries.end(),
                       [id](const SidebarEntry& entry) { return entry.id == id; });
}

TEST(SidebarEntriesTest, OrderWithAndWithoutScanner) {
  using enum SidebarEntryId;
  SidebarInputs inputs;
  EXPECT_EQ(idsOf(sidebarEntries(inputs)),
            (std::vector{home, files, tools, studio, pdfTools, cvBuilder, signatures, trash,
                         settings, toggle}));
  inputs.scannerAvailable = true;
  const auto entries = sidebarEntries(inputs);
  EXPECT_EQ(idsOf(entries), (std::vector{home, files, tools, scanner, studio, pdfTools,
                                         cvBuilder, signatures, trash, settings, toggle}));
  EXPECT_EQ(find(entries, scanner).elementKey, "web_sidebar_scanner");
  EXPECT_EQ(find(entries, scanner).route, "/tools/scan");
}

TEST(SidebarEntriesTest, SelectionFollowsIndexAndTrashPath) {
  for (int index : {-1, 0, 1, 2, 3}) {
    SidebarInputs inputs;
    inputs.selectedIndex = index;
    const auto entries = sidebarEntries(inputs);
    EXPECT_EQ(find(entries, SidebarEntryId::home).selected, index == 0) << index;
    EXPECT_EQ(find(entries, SidebarEntryId::files).selected, index == 1) << index;
    EXPECT_EQ(find(entries, SidebarEntryId::tools).selected, index == 2) << index;
    EXPECT_FALSE(find(entries, SidebarEntryId::trash).selected) << index;
  }
  SidebarInputs onTrash;
  onTrash.selectedIndex = -1;
  onTrash.currentPath = "/trash";
  const auto entries = sidebarEntries(onTrash);
  EXPECT_TRUE(find(entries, SidebarEntryId::trash).selected);
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const SidebarEntry& entry) { return entry.selected; }),
            1);
}

TEST(SidebarEntriesTest, ToggleLabelAndGlyphFollowExpansion) {
  SidebarInputs inputs;
  EXPECT_EQ(find(sidebarEntries(inputs), SidebarEntryId::toggle).label, "Collapse");
  EXPECT_EQ(find(sidebarEntries(inputs), SidebarEntryId::toggle).glyph, 62502U);
  inputs.expanded = false;
  EXPECT_EQ(find(sidebarEntries(inputs), SidebarEntryId::toggle).label, "Expand");
  EXPECT_EQ(find(sidebarEntries(inputs), SidebarEntryId::toggle).glyph, 62504U);
}

TEST(ScaffoldShortcutsTest, ScanBoundOnlyWithScanner) {
  const auto without = scaffoldShortcuts(false);
  const auto with = scaffoldShortcuts(true);
  const auto hasScan = [](const std::vector<ShortcutBinding>& bindings) {
    return std::any_of(bindings.begin(), bindings.end(), [](const ShortcutBinding& binding) {
      return binding.action == ShortcutAction::scan;
    });
  };
  EXPECT_FALSE(hasScan(without));
  EXPECT_TRUE(hasScan(with));
  EXPECT_EQ(with.size(), without.size() + 2);
  EXPECT_EQ(with.front().keys, "Alt+1");
  EXPECT_EQ(with.back().keys, "Alt+]");
}

TEST(SidebarItemLookTest, SelectedThenHoveredThenIdle) {
  const auto colors = SidebarColors::forTheme(false);
  const Argb accent = 0xFF173CFF;
  const auto selected = sidebarItemLook(colors, accent, true, true);
  EXPECT_EQ(selected.background, 0x1A173CFFU);
  EXPECT_EQ(selected.iconColor, accent);
  EXPECT_EQ(selected.labelColor, accent);
  EXPECT_EQ(selected.labelWeight, 700);
  const auto hovered = sidebarItemLook(colors, accent, false, true);
  EXPECT_EQ(hovered.background, 0xFFF1F5F9U);
  EXPECT_EQ(hovered.iconColor, 0xFF0F172AU);
  EXPECT_EQ(hovered.labelWeight, 500);
  const auto idle = sidebarItemLook(colors, accent, false, false);
  EXPECT_EQ(idle.background, kTransparent);
  EXPECT_EQ(idle.iconColor, 0xFF576174U);
  EXPECT_EQ(idle.labelColor, 0xFF0F172AU);
}

}  // namespace
}  // namespace quorvel::scaffolds
