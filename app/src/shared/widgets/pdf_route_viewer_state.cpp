#include "shared/widgets/pdf_route_viewer_state.h"

namespace quorvel::widgets {

void PdfRouteViewerState::setSource(std::optional<std::string> source) {
  if (source != source_) {
    source_ = std::move(source);
    failed_ = false;
  }
}

bool PdfRouteViewerState::isAddress(std::string_view source) {
  return source.starts_with("http://") || source.starts_with("https://");
}

std::string_view pdfRouteMessageKey(PdfRouteView view) {
  switch (view) {
    case PdfRouteView::noSource:
      return "pdfRouteNoSource";
    case PdfRouteView::fileGone:
      return "pdfRouteFileGone";
    case PdfRouteView::loadFailed:
      return "pdfRouteLoadFailed";
    case PdfRouteView::document:
      break;
  }
  return {};
}

}  // namespace quorvel::widgets
