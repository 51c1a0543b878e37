#include "shared/styles_qt/qt_color.h"

namespace quorvel {

QColor toQColor(Argb color) { return QColor::fromRgba(color); }

QString cssColor(Argb color) {
  if (alphaOf(color) == 0xFFU) {
    return QStringLiteral("#%1").arg(color & 0x00FFFFFFU, 6, 16, QLatin1Char('0'));
  }
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(redOf(color))
      .arg(greenOf(color))
      .arg(blueOf(color))
      .arg(alphaOf(color));
}

}  // namespace quorvel
