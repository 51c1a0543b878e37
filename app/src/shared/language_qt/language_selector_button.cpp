#include "shared/language_qt/language_selector_button.h"

#include "shared/language_qt/language_icons.h"
#include "shared/language_qt/language_picker_sheet.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

constexpr int kDropDownSize = 18;
constexpr int kHorizontalPadding = 10;
constexpr int kVerticalPadding = 6;
constexpr int kGap = 6;

QLabel* contentLabel(QWidget* parent) {
  auto* label = new QLabel(parent);  // owned by the parent
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

LanguageSelectorButton::LanguageSelectorButton(LocaleChoice& choice, bool compact, QWidget* parent)
    : PillContentButton(parent),
      choice_(choice),
      compact_(compact),
      flag_(contentLabel(this)),
      name_(contentLabel(this)),
      dropDown_(contentLabel(this)) {
  setObjectName(QStringLiteral("languageSelectorButton"));
  row().setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding,
                           kVerticalPadding);
  row().setSpacing(kGap);
  row().addWidget(flag_);
  row().addWidget(name_);
  row().addWidget(dropDown_);
  name_->setVisible(!compact_);
  dropDown_->setText(language_icons::glyph(language_icons::kDropDown));
  dropDown_->setFont(language_icons::iconFont(kDropDownSize));
  connect(this, &QAbstractButton::clicked, this, [this] { openPicker(); });
  refresh();
}

void LanguageSelectorButton::refresh() {
  const LanguageButtonContent content =
      languageButtonContent(choice_.locale(), choice_.scopeLanguage(), compact_);
  const DesignTokens tokens = ThemeHost::tokensAt(this);
  const QFont nameFont = toQFont(tokens.bodyM().withWeight(kLanguageButtonNameWeight));
  flag_->setFont(nameFont);
  flag_->setText(QString::fromStdString(content.flag));
  name_->setFont(nameFont);
  name_->setText(QString::fromStdString(content.name.value_or(std::string())));
  name_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(tokens.onSurface())));
  dropDown_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(tokens.onSurfaceVariant())));
  setAccessibleName(QString::fromStdString(content.accessibleName));
  // Widgets have no settable accessible value; the description carries the language's name.
  setAccessibleDescription(QString::fromStdString(content.accessibleValue));
  setToolTip(QString::fromStdString(content.accessibleName));
  updateGeometry();
}

void LanguageSelectorButton::showEvent(QShowEvent* event) {
  // The theme is the one of the place the button ended up in.
  refresh();
  PillContentButton::showEvent(event);
}

void LanguageSelectorButton::openPicker() {
  showLanguagePicker(this, choice_);
  refresh();
}

}  // namespace quorvel
