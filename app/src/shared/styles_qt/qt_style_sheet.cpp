#include "shared/styles_qt/qt_style_sheet.h"

#include <cmath>

#include "shared/styles/design_tokens.h"
#include "shared/styles_qt/qt_color.h"

namespace quorvel {
namespace {

constexpr double kDisabledFillOpacity = 0.12;
constexpr double kDisabledTextOpacity = 0.38;
constexpr int kTabIndicatorWidth = 2;

QString px(double value) { return QStringLiteral("%1px").arg(std::lround(value)); }

QString border(const BorderSide& side) {
  if (!side.color) {
    return QStringLiteral("border: 1px solid transparent;");
  }
  return QStringLiteral("border: %1px solid %2;")
      .arg(static_cast<long>(std::ceil(side.width)))
      .arg(cssColor(*side.color));
}

QString fontRule(const TextStyle& style) {
  QString rule;
  if (style.size) {
    rule += QStringLiteral(" font-size: %1;").arg(px(*style.size));
  }
  if (style.weight) {
    rule += QStringLiteral(" font-weight: %1;").arg(*style.weight);
  }
  return rule;
}

QString surfaceRule(const QString& selector, const SurfaceTheme& surface) {
  return QStringLiteral("%1 { background-color: %2; border-radius: %3; }\n")
      .arg(selector, cssColor(surface.color), px(surface.radius));
}

}  // namespace

QString buildStyleSheet(const ThemeData& theme) {
  const DesignTokens tokens = DesignTokens::of(theme);
  const ColorScheme& scheme = theme.colorScheme;
  const InputTheme& input = theme.input;
  QString css;

  css += QStringLiteral("QWidget { font-family: \"%1\"; }\n")
             .arg(QString::fromStdString(theme.fontFamily));
  css += QStringLiteral("QMainWindow, QWidget#page { background-color: %1; color: %2; }\n")
             .arg(cssColor(theme.scaffoldBackground), cssColor(tokens.colors().textPrimary()));
  css += surfaceRule(QStringLiteral("QDialog"), theme.dialog);
  css += surfaceRule(QStringLiteral("QMenu"), theme.popupMenu);
  css += surfaceRule(QStringLiteral("QFrame[card=\"true\"]"), theme.card);

  // Filled buttons; flat ones are text buttons.
  const ButtonTheme& filled = theme.filledButton;
  css += QStringLiteral(
             "QPushButton { background-color: %1; color: %2; border: none; border-radius: %3;"
             " padding: %4 %5;%6 }\n")
             .arg(cssColor(scheme.primary), cssColor(scheme.onPrimary), px(filled.radius),
                  px(filled.paddingVertical), px(filled.paddingHorizontal),
                  fontRule(filled.label));
  css += QStringLiteral("QPushButton:disabled { background-color: %1; color: %2; }\n")
             .arg(cssColor(withOpacity(scheme.onSurface, kDisabledFillOpacity)),
                  cssColor(withOpacity(scheme.onSurface, kDisabledTextOpacity)));
  css += QStringLiteral(
             "QPushButton[flat=\"true\"] { background-color: transparent; color: %1;%2 }\n")
             .arg(cssColor(theme.textButton.foreground.value_or(scheme.primary)),
                  fontRule(theme.textButton.label));

  // Input fields.
  const QString fields = QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QComboBox");
  css += QStringLiteral("%1 { background-color: %2; border-radius: %3; padding: %4; %5 }\n")
             .arg(fields, cssColor(input.fill), px(input.radius), px(input.contentPadding),
                  border(input.enabledBorder));
  css += QStringLiteral("QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled { %1 }\n")
             .arg(border(input.border));
  css += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { %1 }\n")
             .arg(border(input.focusedBorder));
  css += QStringLiteral("QLineEdit[error=\"true\"] { %1 }\n").arg(border(input.errorBorder));
  css += QStringLiteral("QLineEdit[error=\"true\"]:focus { %1 }\n")
             .arg(border(input.focusedErrorBorder));

  css += QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %1; }\n")
             .arg(cssColor(theme.dividerColor));
  css += QStringLiteral("QToolTip { background-color: %1; color: %2; border: none; }\n")
             .arg(cssColor(tokens.slate800()), cssColor(tokens.background()));

  const SliderTheme& slider = theme.slider;
  if (slider.inactiveTrack) {
    css += QStringLiteral("QSlider::add-page:horizontal { background: %1; }\n")
               .arg(cssColor(*slider.inactiveTrack));
  }
  if (slider.activeTrack) {
    css += QStringLiteral("QSlider::sub-page:horizontal { background: %1; }\n")
               .arg(cssColor(*slider.activeTrack));
  }
  if (slider.thumb) {
    css += QStringLiteral("QSlider::handle:horizontal { background: %1; }\n")
               .arg(cssColor(*slider.thumb));
  }

  if (theme.checkBox && theme.checkBox->fillMark) {
    css += QStringLiteral(
               "QCheckBox::indicator:checked, QRadioButton::indicator:checked"
               " { background-color: %1; }\n")
               .arg(cssColor(*theme.checkBox->fillMark));
  }
  if (theme.tabBar) {
    css += QStringLiteral(
               "QTabBar::tab:selected { color: %1; border-bottom: %2px solid %3; }\n")
               .arg(cssColor(theme.tabBar->label))
               .arg(kTabIndicatorWidth)
               .arg(cssColor(theme.tabBar->indicator));
  }
  return css;
}

}  // namespace quorvel
