#include "shared/widgets_qt/beta_tag.h"

#include <QEvent>

#include "l10n/app_localizations.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"
#include "shared/widgets/small_view_styles.h"

namespace quorvel::widgets {

BetaTag::BetaTag(QWidget* parent) : QLabel(parent) {
  setText(QString::fromStdString(currentAppLocalizations().text("desktopUpdateChannelBeta")));
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  applyStyle();
}

void BetaTag::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::DynamicPropertyChange) {
    applyStyle();
  }
}

void BetaTag::applyStyle() {
  const BetaTagColors colors = betaTagColors(ThemeHost::brightnessAt(this));
  QFont font = toQFont(ThemeHost::tokensAt(this).labelS().withWeight(600));
  setFont(font);
  setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: %3px; "
                               "padding: %4px %5px; color: %6; }")
                    .arg(cssColor(colors.fill), cssColor(colors.border))
                    .arg(kBetaTagRadius)
                    .arg(kBetaTagPaddingY)
                    .arg(kBetaTagPaddingX)
                    .arg(cssColor(colors.text)));
}

}  // namespace quorvel::widgets
