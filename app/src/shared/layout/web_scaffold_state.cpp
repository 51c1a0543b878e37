#include "shared/layout/web_scaffold_state.h"

#include "shared/layout/breakpoints.h"

namespace quorvel::layout {

double WebScaffoldState::sidebarWidth(double windowWidth) const {
    if (!isDesktopSurface(windowWidth)) {
        return 0.0;
    }
    return sidebarExpanded_ ? kSidebarExpandedWidth : kSidebarCollapsedWidth;
}

}  // namespace quorvel::layout
