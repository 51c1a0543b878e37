#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/styles/argb.h"

namespace quorvel::scaffolds {

inline constexpr std::string_view kScanRoute = "/tools/scan";
inline constexpr std::string_view kSettingsRoute = "/settings";
inline constexpr std::string_view kTrashRoute = "/trash";

enum class SidebarEntryId {
  home, files, tools, scanner, studio, pdfTools, cvBuilder, signatures, trash, settings, toggle,
};

// Which part of the sidebar an entry sits in: the destinations at the top, the quick access
// list, and the bottom group.
enum class SidebarGroup { destinations, quickAccess, bottom };

// One entry of the sidebar. The label is a catalog key when catalogKey is set, else an inline
// English text to translate at display time.
struct SidebarEntry {
  SidebarEntryId id = SidebarEntryId::home;
  SidebarGroup group = SidebarGroup::destinations;
  std::string label;
  bool catalogKey = false;
  char32_t glyph = 0;  // Lucide code point; 0 for the studio's reference tool icon
  bool selected = false;
  std::optional<int> destination;  // calls the destination callback with it
  std::string route;               // else pushes this route (empty for the toggle)
  std::string elementKey;          // fixed element key, where the entry has one
};

struct SidebarInputs {
  int selectedIndex = 0;  // 0 home, 1 files, 2 tools, anything else: none
  bool expanded = true;
  bool scannerAvailable = false;
  std::string currentPath;
};

// The entries top to bottom.
std::vector<SidebarEntry> sidebarEntries(const SidebarInputs& inputs);

inline constexpr char32_t kLogoFallbackGlyph = 62163;
inline constexpr double kSidebarSidePaddingExpanded = 20.0;
inline constexpr double kSidebarSidePaddingCollapsed = 16.0;
inline constexpr int kSidebarAnimationMs = 200;
inline constexpr int kSidebarItemAnimationMs = 150;
double sidebarSidePadding(bool expanded);

// What a shortcut of the responsive scaffold does.
enum class ShortcutAction {
  destinationHome, destinationFiles, destinationTools,
  search, scan, settings, collapseSidebar, expandSidebar,
};

// A binding as a portable key sequence text ("Alt+1", "Meta+K", "Ctrl+,").
struct ShortcutBinding {
  std::string keys;
  ShortcutAction action = ShortcutAction::search;
};

// The bindings in their order; scan only when the scanner is available.
std::vector<ShortcutBinding> scaffoldShortcuts(bool scannerAvailable);

struct SidebarColors {
  Argb background = 0;
  Argb hoverBackground = 0;
  Argb text = 0;
  Argb muted = 0;
  Argb divider = 0;

  static SidebarColors forTheme(bool dark);
};

// How one item looks in its state.
struct SidebarItemLook {
  Argb background = kTransparent;
  Argb iconColor = 0;
  Argb labelColor = 0;
  int labelWeight = 500;
};

inline constexpr double kSidebarItemSelectedOpacity = 0.1;
SidebarItemLook sidebarItemLook(const SidebarColors& colors, Argb accent, bool selected,
                                bool hovered);

}  // namespace quorvel::scaffolds
