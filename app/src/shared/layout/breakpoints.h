#pragma once

namespace quorvel::layout {

// Window widths, in logical pixels, at which the responsive layouts switch.
inline constexpr double kFormRowBreakpoint = 600.0;  // form rows go side by side
inline constexpr double kDesktopBreakpoint = 900.0;  // the desktop surface begins

// The window is wide enough for the desktop surface (sidebar, in-page headers, dialogs).
bool isDesktopSurface(double windowWidth);
// The page scaffolds and insets ask this one; today it is the same test as the surface.
bool usesDesktopPageChrome(double windowWidth);
// A screen's own side margin x, or 0 where the desktop chrome already provides one.
double pageSideInset(double windowWidth, double x);
// Form rows put their fields side by side instead of stacking them.
bool formRowsSideBySide(double windowWidth);

}  // namespace quorvel::layout
