#pragma once

#include <optional>

#include "shared/layout/page_insets.h"

namespace quorvel::layout {

enum class FormRowArrangement { stacked, sideBySide };
enum class SheetPresentation { bottomSheet, centredDialog };
enum class PageChrome {
    plainPage,      // app bar on top, body centred up to the narrow maximum
    desktopHeader,  // in-page header above a centred column
};

inline constexpr double kFormRowGap = 16.0;
inline constexpr double kDesktopSnackBarWidth = 560.0;

// Every width-driven layout decision for one window width and page class.
struct ResponsiveLayout {
    FormRowArrangement formRows = FormRowArrangement::stacked;
    double formRowGap = kFormRowGap;
    PageChrome pageChrome = PageChrome::plainPage;
    HorizontalInsets pageInsets;              // desktop column insets, zero otherwise
    std::optional<NarrowPageBody> narrowBody;  // set below the desktop surface
    bool showsSidebar = false;
    SheetPresentation sheet = SheetPresentation::bottomSheet;
    std::optional<double> snackBarWidth;  // none: spans the window

    static ResponsiveLayout forWidth(double windowWidth, PageWidth width = PageWidth::wide);
};

}  // namespace quorvel::layout
