#pragma once

namespace quorvel::layout {

// The column class of a page.
enum class PageWidth {
    form,  // narrow forms
    wide,  // the default
};

struct HorizontalInsets {
    double left = 0;
    double right = 0;

    friend bool operator==(const HorizontalInsets&, const HorizontalInsets&) = default;
};

// Widest centred column of a desktop page.
inline constexpr double kWideColumnMaxWidth = 960.0;
inline constexpr double kFormColumnMaxWidth = 640.0;
// The gutter beside a desktop column: a share of the window, clamped.
inline constexpr double kPageGutterShare = 0.06;
inline constexpr double kPageGutterMin = 24.0;
inline constexpr double kPageGutterMax = 96.0;

double pageGutterFor(double windowWidth);
// The smaller of maxWidth and the window minus both gutters.
double columnWidthFor(double windowWidth, double maxWidth);
double columnMaxWidth(PageWidth width);

// Side insets that centre the page column on the desktop surface; zero below it.
HorizontalInsets desktopPageInsets(double windowWidth, PageWidth width = PageWidth::wide);

// Below the desktop surface a page body is centred at most this wide; past it by more than
// the slack, it gets side padding.
inline constexpr double kNarrowWideBodyMaxWidth = 1200.0;
inline constexpr double kNarrowFormBodyMaxWidth = 720.0;
inline constexpr double kNarrowBodyPaddingSlack = 48.0;
inline constexpr double kNarrowBodySidePadding = 24.0;

struct NarrowPageBody {
    double maxWidth = 0;
    double sidePadding = 0;

    friend bool operator==(const NarrowPageBody&, const NarrowPageBody&) = default;
};

NarrowPageBody narrowPageBody(double windowWidth, PageWidth width = PageWidth::wide);

}  // namespace quorvel::layout
