#include "shared/styles_qt/qt_font.h"

#include <QStringList>
#include <cmath>

namespace quorvel {

QFont toQFont(const TextStyle& style) {
  QFont font;
  if (!style.family.empty()) {
    font.setFamilies(QStringList{QString::fromStdString(style.family)});
  }
  if (style.size) {
    font.setPixelSize(static_cast<int>(std::lround(*style.size)));
  }
  if (style.weight) {
    // Qt 6 weights use the same 100..900 scale.
    font.setWeight(static_cast<QFont::Weight>(*style.weight));
  }
  if (style.letterSpacing) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, *style.letterSpacing);
  }
  return font;
}

}  // namespace quorvel
