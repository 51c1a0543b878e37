#pragma once

#include <string_view>

#include "shared/layout/page_insets.h"

namespace quorvel::scaffolds {

// Geometry of the desktop page: a top padding, the in-page header, a gap, then the body, all
// inset to the centred column.
inline constexpr double kDesktopPageTopPadding = 28.0;
inline constexpr double kDesktopHeaderBodyGap = 16.0;
inline constexpr double kHeaderMinHeight = 48.0;
inline constexpr double kHeaderLeadingWidth = 56.0;
// Below this column inset the leading control stays inside the column instead of the gutter.
inline constexpr double kHeaderLeadingHangMinInset = 80.0;
inline constexpr double kHeaderActionsGap = 16.0;
inline constexpr double kHeaderTabBottomGap = 12.0;
inline constexpr double kHeaderOtherBottomGap = 8.0;
// Where the header's back button goes on the app's first route.
inline constexpr std::string_view kDashboardRoute = "/dashboard";

// The column inset S of a desktop page body of the given available width.
double desktopColumnInset(double availableWidth, layout::PageWidth width);

// The top padding of the desktop page; a custom bar already covers the safe area.
double desktopPageTopPadding(bool customAppBar, double topSafeArea);

// What the in-page header shows at its start.
enum class HeaderLeading {
  none,
  own,              // the bar's own leading view
  back,             // pops the current route
  close,            // pops a full-screen dialog route
  backToDashboard,  // first route under a router: goes to kDashboardRoute
};

// Where the page stands in the navigation, as far as the header's leading control cares.
struct HeaderRouteContext {
  bool canDismiss = false;        // a route below is active, or local history implies it
  bool fullScreenDialog = false;  // the route is a full-screen dialog page
  bool firstRoute = true;
  bool hasRouter = false;
};

HeaderLeading headerLeadingFor(bool hasOwnLeading, bool impliesLeading,
                               const HeaderRouteContext& route);

struct HeaderInsets {
  double start = 0;
  double end = 0;

  friend bool operator==(const HeaderInsets&, const HeaderInsets&) = default;
};

// The leading control hangs in the gutter when the inset is wide enough, so the title lines
// up with the column.
HeaderInsets desktopHeaderInsets(double columnInset, bool hasLeading);

// A header with nothing to show takes no space at all.
bool desktopHeaderIsEmpty(bool hasLeading, bool hasTitle, bool hasActions);

// Inputs of the column-end placement of a desktop page's floating action button.
struct ColumnEndFabInput {
  double frameWidth = 0;
  double contentBottom = 0;
  double buttonWidth = 0;
  double buttonHeight = 0;
  double snackBarHeight = 0;  // 0 when no snack bar is showing
  bool rightToLeft = false;
  double columnMaxWidth = layout::kWideColumnMaxWidth;
};

inline constexpr double kFabBottomMargin = 28.0;
inline constexpr double kFabSnackBarGap = 16.0;
inline constexpr std::string_view kColumnEndFabLocationName = "DesktopPageScaffold.columnEnd";

struct FabPosition {
  double x = 0;
  double y = 0;

  friend bool operator==(const FabPosition&, const FabPosition&) = default;
};

FabPosition columnEndFabPosition(const ColumnEndFabInput& input);

}  // namespace quorvel::scaffolds
