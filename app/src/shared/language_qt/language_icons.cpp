#include "shared/language_qt/language_icons.h"

#include <QFontDatabase>
#include <QStringList>

namespace quorvel::language_icons {
namespace {

constexpr const char* kIconFontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
constexpr const char* kIconFamilyFallback = "Material Icons";

QString iconFamily() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kIconFontPath));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
    return families.isEmpty() ? QString::fromLatin1(kIconFamilyFallback) : families.front();
  }();
  return family;
}

}  // namespace

QFont iconFont(int pixelSize) {
  QFont font(iconFamily());
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace quorvel::language_icons
