#include "shared/scaffolds/desktop_page_layout.h"

#include <algorithm>

namespace quorvel::scaffolds {

double desktopColumnInset(double availableWidth, layout::PageWidth width) {
  const double column = layout::columnWidthFor(availableWidth, layout::columnMaxWidth(width));
  return std::clamp((availableWidth - column) / 2.0, 0.0, std::max(availableWidth, 0.0));
}

double desktopPageTopPadding(bool customAppBar, double topSafeArea) {
  return customAppBar ? kDesktopPageTopPadding : kDesktopPageTopPadding + topSafeArea;
}

HeaderLeading headerLeadingFor(bool hasOwnLeading, bool impliesLeading,
                               const HeaderRouteContext& route) {
  if (hasOwnLeading) return HeaderLeading::own;
  if (!impliesLeading) return HeaderLeading::none;
  if (route.canDismiss) return route.fullScreenDialog ? HeaderLeading::close : HeaderLeading::back;
  if (route.firstRoute && route.hasRouter) return HeaderLeading::backToDashboard;
  return HeaderLeading::none;
}

HeaderInsets desktopHeaderInsets(double columnInset, bool hasLeading) {
  if (hasLeading && columnInset >= kHeaderLeadingHangMinInset) {
    return {columnInset - kHeaderLeadingWidth, columnInset};
  }
  return {columnInset, columnInset};
}

bool desktopHeaderIsEmpty(bool hasLeading, bool hasTitle, bool hasActions) {
  return !hasLeading && !hasTitle && !hasActions;
}

FabPosition columnEndFabPosition(const ColumnEndFabInput& input) {
  const double column = layout::columnWidthFor(input.frameWidth, input.columnMaxWidth);
  const double start = (input.frameWidth - column) / 2.0;
  const double x = input.rightToLeft ? start : start + column - input.buttonWidth;
  double y = input.contentBottom - input.buttonHeight - kFabBottomMargin;
  if (input.snackBarHeight > 0) {
    y = std::min(y, input.contentBottom - input.snackBarHeight - input.buttonHeight -
                        kFabSnackBarGap);
  }
  return {x, y};
}

}  // namespace quorvel::scaffolds
