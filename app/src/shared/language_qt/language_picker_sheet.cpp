#include "shared/language_qt/language_picker_sheet.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "l10n/app_language.h"
#include "shared/language_qt/language_icons.h"
#include "shared/language_qt/pill_content_button.h"
#include "shared/localization/ui_text.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

constexpr int kCardRadius = 20;
constexpr int kCardPadding = 20;
constexpr int kHeaderIconSize = 24;
constexpr int kCloseIconSize = 20;
constexpr int kCheckIconSize = 20;
constexpr int kRowPaddingH = 12;
constexpr int kRowPaddingV = 10;
constexpr int kRowGap = 12;
constexpr int kSheetMaxWidth = 560;
constexpr int kSheetMargin = 8;
constexpr int kListMinHeight = 240;

QLabel* contentLabel(QWidget* parent) {
  auto* label = new QLabel(parent);  // owned by the parent
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

QString colorRule(Argb color) { return QStringLiteral("color: %1;").arg(cssColor(color)); }

// One language: flag, native name, and a check after the current one.
class LanguageRowButton : public PillContentButton {
 public:
  LanguageRowButton(const LanguagePickerRow& model, QWidget* parent)
      : PillContentButton(parent),
        flag_(contentLabel(this)),
        name_(contentLabel(this)),
        check_(contentLabel(this)) {
    setObjectName(QStringLiteral("languageRow_") + QString::fromStdString(model.code));
    row().setContentsMargins(kRowPaddingH, kRowPaddingV, kRowPaddingH, kRowPaddingV);
    row().setSpacing(kRowGap);
    row().addWidget(flag_);
    row().addWidget(name_, 1);
    row().addWidget(check_);
    flag_->setText(QString::fromStdString(model.flag));
    name_->setText(QString::fromStdString(model.nativeName));
    // Names line up whatever their script's direction.
    name_->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    check_->setText(language_icons::glyph(language_icons::kCheck));
    check_->setFont(language_icons::iconFont(kCheckIconSize));
    check_->setVisible(model.current);
    setCheckable(true);
    setChecked(model.current);
    current_ = model.current;
    setAccessibleName(QString::fromStdString(model.nativeName));
  }

  void applyTheme(const DesignTokens& tokens) {
    const QFont font =
        toQFont(tokens.bodyM()
                    .withSize(kLanguageRowFontSize)
                    .withWeight(current_ ? kLanguageRowCurrentWeight : kLanguageRowOtherWeight));
    flag_->setFont(font);
    name_->setFont(font);
    name_->setStyleSheet(colorRule(tokens.onSurface()));
    check_->setStyleSheet(colorRule(tokens.primary()));
  }

  // Checkable only to report the current language to assistive technology: a press never
  // toggles the mark.
  void nextCheckState() override {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    PillContentButton::focusInEvent(event);
    // Tab moves through the rows, so the list follows the focus.
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
      if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
        scroll->ensureWidgetVisible(this);
        return;
      }
    }
  }

 private:
  QLabel* flag_;
  QLabel* name_;
  QLabel* check_;
  bool current_ = false;
};

}  // namespace

LanguagePickerSheet::LanguagePickerSheet(LocaleChoice& choice, QWidget* parent)
    : QDialog(parent),
      choice_(choice),
      model_(languagePickerRows(choice.locale())),
      card_(new QFrame(this)),
      close_(nullptr) {
  setObjectName(QStringLiteral("languagePickerSheet"));
  setModal(true);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlag(Qt::FramelessWindowHint);
  const std::string language = canonicalLanguageCode(choice.scopeLanguage());
  setWindowTitle(QString::fromStdString(uiText(kChooseLanguageText, language)));
  setAccessibleName(windowTitle());

  auto* outer = new QVBoxLayout(this);  // owned by this dialog
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card_);
  card_->setObjectName(QStringLiteral("languagePickerCard"));
  auto* cardLayout = new QVBoxLayout(card_);
  cardLayout->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);

  auto* header = new QHBoxLayout;
  cardLayout->addLayout(header);
  auto* icon = new QLabel(language_icons::glyph(language_icons::kLanguage), card_);
  icon->setObjectName(QStringLiteral("languagePickerIcon"));
  icon->setFont(language_icons::iconFont(kHeaderIconSize));
  auto* title = new QLabel(windowTitle(), card_);
  title->setObjectName(QStringLiteral("languagePickerTitle"));
  auto* close = new QToolButton(card_);
  close->setObjectName(QStringLiteral("languagePickerClose"));
  close->setText(language_icons::glyph(language_icons::kClose));
  close->setFont(language_icons::iconFont(kCloseIconSize));
  close->setAutoRaise(true);
  close->setFocusPolicy(Qt::StrongFocus);
  close->setAccessibleName(QString::fromStdString(uiText("Close", language)));
  close->setToolTip(close->accessibleName());
  connect(close, &QToolButton::clicked, this, &QDialog::reject);
  close_ = close;
  header->addWidget(icon);
  header->addWidget(title, 1);
  header->addWidget(close);

  auto* note = new QLabel(QString::fromStdString(uiText(kLanguageNoteText, language)), card_);
  note->setObjectName(QStringLiteral("languagePickerNote"));
  note->setWordWrap(true);
  cardLayout->addWidget(note);

  auto* scroll = new QScrollArea(card_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setMinimumHeight(kListMinHeight);
  scroll->setFocusPolicy(Qt::NoFocus);  // the rows take focus, not the list around them
  auto* list = new QWidget(scroll);
  list->setObjectName(QStringLiteral("languagePickerList"));
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  for (const LanguagePickerRow& row : model_) {
    auto* button = new LanguageRowButton(row, list);
    connect(button, &QAbstractButton::clicked, this, [this, code = row.code] { choose(code); });
    listLayout->addWidget(button);
    rows_.push_back(button);
  }
  scroll->setWidget(list);
  cardLayout->addWidget(scroll, 1);
  applyTheme();
}

void LanguagePickerSheet::applyTheme() {
  const DesignTokens tokens = ThemeHost::tokensAt(this);
  const Argb cardColor = tokens.isDark() ? kLanguageSheetDarkCard : kLanguageSheetLightCard;
  card_->setStyleSheet(QStringLiteral("QFrame#languagePickerCard { background: %1; border-radius: %2px; }"
                                      " QWidget#languagePickerList { background: transparent; }"
                                      " QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }")
                           .arg(cssColor(cardColor))
                           .arg(kCardRadius));
  if (auto* icon = findChild<QLabel*>(QStringLiteral("languagePickerIcon"))) {
    icon->setStyleSheet(colorRule(tokens.primary()));
  }
  if (auto* title = findChild<QLabel*>(QStringLiteral("languagePickerTitle"))) {
    title->setFont(toQFont(tokens.titleM().withWeight(kLanguageSheetTitleWeight)));
    title->setStyleSheet(colorRule(tokens.onSurface()));
  }
  if (auto* note = findChild<QLabel*>(QStringLiteral("languagePickerNote"))) {
    note->setFont(toQFont(tokens.bodyS()));
    note->setStyleSheet(colorRule(tokens.onSurfaceVariant()));
  }
  close_->setStyleSheet(colorRule(tokens.onSurface()));
  for (QAbstractButton* row : rows_) {
    static_cast<LanguageRowButton*>(row)->applyTheme(tokens);
  }
}

void LanguagePickerSheet::showEvent(QShowEvent* event) {
  applyTheme();
  QDialog::showEvent(event);
  for (QAbstractButton* row : rows_) {
    if (row->isChecked()) {
      row->setFocus();
      return;
    }
  }
  if (!rows_.empty()) {
    rows_.front()->setFocus();
  }
}

void LanguagePickerSheet::choose(const std::string& code) {
  // Even the language already in force is set again; the sheet never waits for the switch.
  // Desktop pointers give no haptic tick.
  choice_.setLocale(code);
  accept();
}

void showLanguagePicker(QWidget* anchor, LocaleChoice& choice) {
  QWidget* window = anchor != nullptr ? anchor->window() : nullptr;
  LanguagePickerSheet sheet(choice, window);
  if (window != nullptr) {
    const QRect area = window->geometry();
    const int width = std::min(kSheetMaxWidth, area.width() - 2 * kSheetMargin);
    const int height = std::min(sheet.sizeHint().height(), area.height() - 2 * kSheetMargin);
    sheet.setGeometry(area.x() + (area.width() - width) / 2,
                      area.y() + area.height() - height - kSheetMargin, width, height);
  }
  sheet.exec();
}

}  // namespace quorvel
