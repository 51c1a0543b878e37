#include "shared/scaffolds/web_sidebar_model.h"

namespace quorvel::scaffolds {
namespace {

SidebarEntry destinationEntry(SidebarEntryId id, std::string key, char32_t glyph, int index,
                              int selectedIndex) {
  SidebarEntry entry;
  entry.id = id;
  entry.group = SidebarGroup::destinations;
  entry.label = std::move(key);
  entry.catalogKey = true;
  entry.glyph = glyph;
  entry.selected = index == selectedIndex;
  entry.destination = index;
  return entry;
}

SidebarEntry routeEntry(SidebarEntryId id, SidebarGroup group, std::string label,
                        bool catalogKey, char32_t glyph, std::string_view route) {
  SidebarEntry entry;
  entry.id = id;
  entry.group = group;
  entry.label = std::move(label);
  entry.catalogKey = catalogKey;
  entry.glyph = glyph;
  entry.route = std::string(route);
  return entry;
}

}  // namespace

std::vector<SidebarEntry> sidebarEntries(const SidebarInputs& inputs) {
  std::vector<SidebarEntry> entries;
  entries.push_back(destinationEntry(SidebarEntryId::home, "navHome", 62302, 0,
                                     inputs.selectedIndex));
  entries.push_back(destinationEntry(SidebarEntryId::files, "navFiles", 62218, 1,
                                     inputs.selectedIndex));
  entries.push_back(destinationEntry(SidebarEntryId::tools, "navTools", 62346, 2,
                                     inputs.selectedIndex));
  const auto quick = SidebarGroup::quickAccess;
  if (inputs.scannerAvailable) {
    auto scanner = routeEntry(SidebarEntryId::scanner, quick, "Scanner", false, 62626, kScanRoute);
    scanner.elementKey = "web_sidebar_scanner";
    entries.push_back(std::move(scanner));
  }
  entries.push_back(
      routeEntry(SidebarEntryId::studio, quick, "Quorvel Studio", false, 0, "/tools/studio"));
  entries.push_back(
      routeEntry(SidebarEntryId::pdfTools, quick, "PDF Tools", false, 62163, "/tools/pdf"));
  entries.push_back(routeEntry(SidebarEntryId::cvBuilder, quick, "CV Builder", false, 62825,
                               "/tools/cv-builder"));
  entries.push_back(routeEntry(SidebarEntryId::signatures, quick, "Signatures", false, 62524,
                               "/tools/signatures"));
  auto trash = routeEntry(SidebarEntryId::trash, quick, "Trash", false, 62790, kTrashRoute);
  trash.selected = inputs.currentPath == kTrashRoute;
  entries.push_back(std::move(trash));
  entries.push_back(routeEntry(SidebarEntryId::settings, SidebarGroup::bottom, "navSettings",
                               true, 62649, kSettingsRoute));
  entries.push_back(routeEntry(SidebarEntryId::toggle, SidebarGroup::bottom,
                               inputs.expanded ? "Collapse" : "Expand", false,
                               inputs.expanded ? 62502 : 62504, ""));
  return entries;
}

double sidebarSidePadding(bool expanded) {
  return expanded ? kSidebarSidePaddingExpanded : kSidebarSidePaddingCollapsed;
}

std::vector<ShortcutBinding> scaffoldShortcuts(bool scannerAvailable) {
  std::vector<ShortcutBinding> bindings = {
      {"Alt+1", ShortcutAction::destinationHome},
      {"Alt+2", ShortcutAction::destinationFiles},
      {"Alt+3", ShortcutAction::destinationTools},
      {"Meta+K", ShortcutAction::search},
      {"Ctrl+K", ShortcutAction::search},
  };
  if (scannerAvailable) {
    bindings.push_back({"Meta+N", ShortcutAction::scan});
    bindings.push_back({"Ctrl+N", ShortcutAction::scan});
  }
  bindings.push_back({"Meta+,", ShortcutAction::settings});
  bindings.push_back({"Ctrl+,", ShortcutAction::settings});
  bindings.push_back({"Alt+[", ShortcutAction::collapseSidebar});
  bindings.push_back({"Alt+]", ShortcutAction::expandSidebar});
  return bindings;
}

SidebarColors SidebarColors::forTheme(bool dark) {
  if (dark) return {0xFF0F172A, 0xFF1E293B, 0xFFF8FAFC, 0xFF94A3B8, 0xFF334155};
  return {0xFFFFFFFF, 0xFFF1F5F9, 0xFF0F172A, 0xFF576174, 0xFFE2E8F0};
}

SidebarItemLook sidebarItemLook(const SidebarColors& colors, Argb accent, bool selected,
                                bool hovered) {
  SidebarItemLook look;
  if (selected) {
    look.background = withOpacity(accent, kSidebarItemSelectedOpacity);
    look.iconColor = accent;
    look.labelColor = accent;
    look.labelWeight = 700;
    return look;
  }
  look.background = hovered ? colors.hoverBackground : kTransparent;
  look.iconColor = hovered ? colors.text : colors.muted;
  look.labelColor = colors.text;
  return look;
}

}  // namespace quorvel::scaffolds
