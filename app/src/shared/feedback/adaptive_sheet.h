#pragma once

#include <optional>

#include "shared/layout/responsive_layout.h"
#include "shared/styles/theme_data.h"

namespace quorvel::feedback {

inline constexpr double kSheetCornerRadius = 16.0;
inline constexpr double kDefaultMaxDialogWidth = 480.0;
inline constexpr double kDefaultMaxDialogHeight = 600.0;

struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

struct AdaptiveSheetOptions {
    std::optional<Argb> backgroundColor;
    bool isScrollControlled = false;
    double maxDialogHeight = kDefaultMaxDialogHeight;
    double maxDialogWidth = kDefaultMaxDialogWidth;
    std::optional<CornerRadii> shape;  // bottom sheet only
    bool showDragHandle = false;       // bottom sheet only
    bool useSafeArea = false;
};

// How secondary content opens for one window width.
struct AdaptiveSheetPlan {
    layout::SheetPresentation presentation = layout::SheetPresentation::bottomSheet;
    Argb background = 0;
    CornerRadii corners;
    std::optional<double> contentWidth;      // dialog: exactly this wide
    std::optional<double> maxContentHeight;  // dialog: at most this high
    bool scrollControlled = false;
    bool showDragHandle = false;
    bool useSafeArea = false;
};

// The window is wide enough for the desktop surface.
bool isWideSurface(double windowWidth);

AdaptiveSheetPlan planAdaptiveSheet(double windowWidth, const AdaptiveSheetOptions& options, const ThemeData& theme);

}  // namespace quorvel::feedback
