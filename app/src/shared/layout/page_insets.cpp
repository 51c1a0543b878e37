#include "shared/layout/page_insets.h"

#include <algorithm>

#include "shared/layout/breakpoints.h"

namespace quorvel::layout {

double pageGutterFor(double windowWidth) {
    return std::clamp(windowWidth * kPageGutterShare, kPageGutterMin, kPageGutterMax);
}

double columnWidthFor(double windowWidth, double maxWidth) {
    return std::min(maxWidth, windowWidth - 2.0 * pageGutterFor(windowWidth));
}

double columnMaxWidth(PageWidth width) {
    return width == PageWidth::form ? kFormColumnMaxWidth : kWideColumnMaxWidth;
}

HorizontalInsets desktopPageInsets(double windowWidth, PageWidth width) {
    if (!usesDesktopPageChrome(windowWidth)) {
        return {};
    }
    const double column = columnWidthFor(windowWidth, columnMaxWidth(width));
    const double side = std::max(0.0, (windowWidth - column) / 2.0);
    return {side, side};
}

NarrowPageBody narrowPageBody(double windowWidth, PageWidth width) {
    const double maxWidth =
        width == PageWidth::form ? kNarrowFormBodyMaxWidth : kNarrowWideBodyMaxWidth;
    const bool padded = windowWidth - maxWidth > kNarrowBodyPaddingSlack;
    return {maxWidth, padded ? kNarrowBodySidePadding : 0.0};
}

}  // namespace quorvel::layout
