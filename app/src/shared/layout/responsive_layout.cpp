#include "shared/layout/responsive_layout.h"

#include "shared/layout/breakpoints.h"

namespace quorvel::layout {

ResponsiveLayout ResponsiveLayout::forWidth(double windowWidth, PageWidth width) {
    ResponsiveLayout layout;
    layout.formRows = formRowsSideBySide(windowWidth) ? FormRowArrangement::sideBySide
                                                      : FormRowArrangement::stacked;
    if (isDesktopSurface(windowWidth)) {
        layout.pageChrome = PageChrome::desktopHeader;
        layout.pageInsets = desktopPageInsets(windowWidth, width);
        layout.showsSidebar = true;
        layout.sheet = SheetPresentation::centredDialog;
        layout.snackBarWidth = kDesktopSnackBarWidth;
    } else {
        layout.narrowBody = narrowPageBody(windowWidth, width);
    }
    return layout;
}

}  // namespace quorvel::layout
