#pragma once

#include <string_view>

namespace quorvel::layout {

// Main destinations of the responsive scaffold's sidebar.
enum class MainDestination { home = 0, files = 1, tools = 2 };

inline constexpr double kSidebarExpandedWidth = 240.0;
inline constexpr double kSidebarCollapsedWidth = 72.0;
// Route the scaffold's search action opens on top of the current one (Ctrl+K, Meta+K).
inline constexpr std::string_view kSearchRoute = "/search";

// The sidebar state of one responsive scaffold; a new scaffold starts expanded.
class WebScaffoldState {
public:
    bool sidebarExpanded() const { return sidebarExpanded_; }
    // Alt+[ collapses; the sidebar's own entry toggles.
    void collapseSidebar() { sidebarExpanded_ = false; }
    void toggleSidebar() { sidebarExpanded_ = !sidebarExpanded_; }
    // Width the sidebar takes beside the body; 0 below the desktop surface, where the body
    // shows alone.
    double sidebarWidth(double windowWidth) const;

private:
    bool sidebarExpanded_ = true;
};

}  // namespace quorvel::layout
