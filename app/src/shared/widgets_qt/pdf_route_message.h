#pragma once

#include <QLabel>

#include "shared/widgets/pdf_route_viewer_state.h"

namespace quorvel::widgets {

// The message the route-level PDF viewer shows instead of a document: centred lines, 24 pixels
// from every edge, from the catalog of the current language.
class PdfRouteMessage : public QLabel {
 public:
  explicit PdfRouteMessage(PdfRouteView view, QWidget* parent = nullptr);
};

}  // namespace quorvel::widgets
