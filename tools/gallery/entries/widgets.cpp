// Gallery entries of the small shared views: loading placeholders and indicators, the beta tag,
// the assistant's card and header, the responsive form row and the icon font glyphs.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "gallery/gallery_registry.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/widgets_qt/beta_tag.h"
#include "shared/widgets_qt/formatted_markdown_text.h"
#include "shared/widgets_qt/loading_indicators.h"
#include "shared/widgets_qt/responsive_form_row.h"
#include "shared/widgets_qt/shimmer_placeholder.h"
#include "shared/widgets_qt/skeleton_card_widget.h"
#include "shared/widgets_qt/stellaro_section_header.h"
#include "shared/widgets_qt/stellaro_surface_card.h"

namespace quorvel {
namespace {

using namespace quorvel::widgets;

std::unique_ptr<QWidget> column(std::vector<QWidget*> children) {
  auto host = std::make_unique<QWidget>();
  auto layout = std::make_unique<QVBoxLayout>();
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  for (QWidget* child : children) {
    layout->addWidget(child);
  }
  layout->addStretch();
  host->setLayout(layout.release());
  return host;
}

// Paused mid-sweep so the rendered band sits in a fixed place.
ShimmerPlaceholder* pausedShimmer(std::optional<double> width, double height, double radius) {
  auto shimmer = std::make_unique<ShimmerPlaceholder>(width, height, radius);
  shimmer->animation().pause();
  shimmer->animation().setCurrentTime(600);
  return shimmer.release();
}

const GalleryRegistrar kSkeletonCards{"skeleton_cards", [] {
  return column({std::make_unique<SkeletonCard>(88).release(), std::make_unique<SkeletonCard>(96).release(),
                 std::make_unique<SkeletonCard>(120).release()});
}};

const GalleryRegistrar kShimmer{"shimmer_placeholder", [] {
  return column({pausedShimmer(std::nullopt, 14, 8), pausedShimmer(180, 12, 8), pausedShimmer(40, 40, 20)});
}};

const GalleryRegistrar kLoading{"loading_indicators", [] {
  return column({std::make_unique<AppLoadingIndicator>().release(),
                 std::make_unique<FullScreenLoadingIndicator>().release()});
}, GalleryWidthMode::fixed};

const GalleryRegistrar kBetaTag{"beta_tag", [] { return column({std::make_unique<BetaTag>().release()}); },
                                GalleryWidthMode::fixed};

const GalleryRegistrar kStellaroCard{"stellaro_surface_card", [] {
  auto header = std::make_unique<StellaroSectionHeader>("lightbulb", "Suggestions", "Picked for this document");
  StellaroSurfaceCard::Options options;
  options.onTap = [] {};
  return column({std::make_unique<StellaroSurfaceCard>(header.release(), options).release()});
}};

const GalleryRegistrar kFormRow{"responsive_form_row", [] {
  std::vector<QWidget*> fields;
  for (const char* hint : {"First name", "Last name", "Email"}) {
    auto field = std::make_unique<QLineEdit>();
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    fields.push_back(field.release());
  }
  return column({std::make_unique<ResponsiveFormRow>(fields).release()});
}};

const GalleryRegistrar kIconGlyphs{"icon_glyphs", [] {
  auto row = std::make_unique<QWidget>();
  auto layout = std::make_unique<QHBoxLayout>();
  for (const char* name : {"home", "search", "settings", "description", "folder", "auto_awesome", "qr_code",
                           "translate", "lock", "delete"}) {
    layout->addWidget(icons::makeIconLabel(name, 24, QColor(0xFF4F46E5)).release());
  }
  layout->addStretch();
  row->setLayout(layout.release());
  return row;
}, GalleryWidthMode::fixed};

const GalleryRegistrar kFormattedMarkdown{"formatted_markdown_text", [] {
  return column({std::make_unique<FormattedMarkdownText>(
                     "## Summary\nThe contract is **valid** until *March*; see `clause 4`.\n"
                     "- first point\n- second point")
                     .release()});
}};

}  // namespace
}  // namespace quorvel
