#include "shared/styles_qt/theme_host.h"

#include <QVariant>
#include <optional>
#include <utility>

#include "shared/styles/app_theme.h"
#include "shared/styles_qt/qt_palette.h"
#include "shared/styles_qt/qt_style_sheet.h"

namespace quorvel {
namespace {

QString brightnessName(Brightness brightness) {
  return brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

std::optional<Brightness> brightnessOf(const QObject& object) {
  const QVariant value = object.property(ThemeHost::kBrightnessProperty);
  if (!value.isValid()) {
    return std::nullopt;
  }
  return value.toString() == QStringLiteral("dark") ? Brightness::dark : Brightness::light;
}

}  // namespace

ThemeHost::ThemeHost(QApplication& app, ThemeMode mode, Brightness platform)
    : app_(app), mode_(mode), platform_(platform) {
  apply();
}

void ThemeHost::setThemeMode(ThemeMode mode) {
  if (mode == mode_) {
    return;
  }
  const Brightness before = brightness();
  mode_ = mode;
  if (brightness() != before) {
    apply();
  }
}

void ThemeHost::setPlatformBrightness(Brightness platform) {
  const Brightness before = brightness();
  platform_ = platform;
  if (brightness() != before) {
    apply();
  }
}

void ThemeHost::addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

void ThemeHost::apply() {
  const Brightness current = brightness();
  const ThemeData theme = AppTheme::themeFor(current);
  app_.setProperty(kBrightnessProperty, brightnessName(current));
  QApplication::setPalette(buildPalette(theme));
  app_.setStyleSheet(buildStyleSheet(theme));
  for (const Listener& listener : listeners_) {
    listener(current);
  }
}

void ThemeHost::wrapInTheme(QWidget& widget, Brightness brightness) {
  const ThemeData theme = AppTheme::themeFor(brightness);
  widget.setProperty(kBrightnessProperty, brightnessName(brightness));
  widget.setPalette(buildPalette(theme));
  widget.setStyleSheet(buildStyleSheet(theme));
}

Brightness ThemeHost::brightnessAt(const QWidget* widget) {
  for (const QWidget* current = widget; current != nullptr;
       current = current->parentWidget()) {
    if (const auto found = brightnessOf(*current)) {
      return *found;
    }
  }
  if (const QCoreApplication* app = QCoreApplication::instance()) {
    if (const auto found = brightnessOf(*app)) {
      return *found;
    }
  }
  return Brightness::light;
}

ThemeData ThemeHost::themeAt(const QWidget* widget) {
  return AppTheme::themeFor(brightnessAt(widget));
}

DesignTokens ThemeHost::tokensAt(const QWidget* widget) { return DesignTokens::of(themeAt(widget)); }

AppColors ThemeHost::colorsAt(const QWidget* widget) { return AppColors(brightnessAt(widget)); }

}  // namespace quorvel
