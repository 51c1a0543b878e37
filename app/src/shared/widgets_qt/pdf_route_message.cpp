#include "shared/widgets_qt/pdf_route_message.h"

#include "l10n/app_localizations.h"

namespace quorvel::widgets {
namespace {
constexpr int kMessageMargin = 24;
}  // namespace

PdfRouteMessage::PdfRouteMessage(PdfRouteView view, QWidget* parent) : QLabel(parent) {
  const std::string_view key = pdfRouteMessageKey(view);
  if (!key.empty()) {
    setText(QString::fromStdString(currentAppLocalizations().text(key)));
  }
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setMargin(kMessageMargin);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
}

}  // namespace quorvel::widgets
