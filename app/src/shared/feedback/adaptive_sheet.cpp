#include "shared/feedback/adaptive_sheet.h"

#include "shared/layout/breakpoints.h"

namespace quorvel::feedback {

bool isWideSurface(double windowWidth) { return layout::isDesktopSurface(windowWidth); }

AdaptiveSheetPlan planAdaptiveSheet(double windowWidth, const AdaptiveSheetOptions& options, const ThemeData& theme) {
    AdaptiveSheetPlan plan;
    plan.useSafeArea = options.useSafeArea;
    plan.presentation = layout::ResponsiveLayout::forWidth(windowWidth).sheet;
    if (plan.presentation == layout::SheetPresentation::centredDialog) {
        plan.background = options.backgroundColor.value_or(theme.dialog.color);
        const double r = kSheetCornerRadius;
        plan.corners = CornerRadii{r, r, r, r};
        plan.contentWidth = options.maxDialogWidth;
        plan.maxContentHeight = options.maxDialogHeight;
        return plan;
    }
    plan.background = options.backgroundColor.value_or(theme.colorScheme.surface);
    plan.corners = options.shape.value_or(CornerRadii{kSheetCornerRadius, kSheetCornerRadius, 0, 0});
    plan.scrollControlled = options.isScrollControlled;
    plan.showDragHandle = options.showDragHandle;
    return plan;
}

}  // namespace quorvel::feedback
