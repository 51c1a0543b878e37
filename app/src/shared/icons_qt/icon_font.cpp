#include "shared/icons_qt/icon_font.h"

#include <QFontDatabase>
#include <QPainter>

#include "shared/icons/material_glyphs.h"

namespace quorvel::icons {
namespace {

QString loadFamily() {
  const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kMaterialIconFontPath));
  if (id >= 0) {
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) {
      return families.front();
    }
  }
  if (QFontDatabase::families().contains(QString::fromUtf8(kMaterialIconFamily))) {
    return QString::fromUtf8(kMaterialIconFamily);
  }
  return {};
}

}  // namespace

QString iconFontFamily() {
  // Process-wide: the font database is itself process-wide, so the font is added once.
  static const QString family = loadFamily();
  return family;
}

bool iconFontAvailable() { return !iconFontFamily().isEmpty(); }

QFont iconFont(int pixelSize) {
  QFont font(iconFontFamily());
  font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
  font.setStyleStrategy(QFont::NoFontMerging);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QString iconGlyph(char32_t codePoint) {
  const char32_t units[] = {codePoint};
  return QString::fromUcs4(units, 1);
}

QString iconGlyph(std::string_view name) {
  const auto codePoint = materialCodePoint(name);
  return codePoint ? iconGlyph(*codePoint) : QString();
}

std::unique_ptr<QLabel> makeIconLabel(std::string_view name, int pixelSize, const QColor& color, QWidget* parent) {
  auto label = std::make_unique<QLabel>(iconGlyph(name), parent);
  label->setFont(iconFont(pixelSize));
  label->setFixedSize(pixelSize, pixelSize);
  label->setAlignment(Qt::AlignCenter);
  label->setFocusPolicy(Qt::NoFocus);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  // Theme style sheets set a font family on every widget; the label's own rule wins over them.
  label->setStyleSheet(QStringLiteral("QLabel { font-family: \"%1\"; font-size: %2px; color: %3; "
                                      "background: transparent; }")
                           .arg(iconFontFamily())
                           .arg(qMax(1, pixelSize))
                           .arg(color.name(QColor::HexArgb)));
  return label;
}

QPixmap iconPixmap(std::string_view name, int pixelSize, const QColor& color, qreal devicePixelRatio) {
  const int side = qMax(1, qRound(pixelSize * devicePixelRatio));
  QPixmap pixmap(side, side);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  const QString glyph = iconGlyph(name);
  if (!glyph.isEmpty()) {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(iconFont(pixelSize));
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph);
  }
  return pixmap;
}

QIcon makeIcon(std::string_view name, int pixelSize, const QColor& color) {
  QIcon icon;
  icon.addPixmap(iconPixmap(name, pixelSize, color, 1.0));
  icon.addPixmap(iconPixmap(name, pixelSize, color, 2.0));
  return icon;
}

}  // namespace quorvel::icons
