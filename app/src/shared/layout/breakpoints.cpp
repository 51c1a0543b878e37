#include "shared/layout/breakpoints.h"

namespace quorvel::layout {

bool isDesktopSurface(double windowWidth) {
    return windowWidth >= kDesktopBreakpoint;
}

bool usesDesktopPageChrome(double windowWidth) {
    return isDesktopSurface(windowWidth);
}

double pageSideInset(double windowWidth, double x) {
    return usesDesktopPageChrome(windowWidth) ? 0.0 : x;
}

bool formRowsSideBySide(double windowWidth) {
    return windowWidth >= kFormRowBreakpoint;
}

}  // namespace quorvel::layout
