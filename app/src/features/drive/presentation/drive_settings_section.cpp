#include "features/drive/presentation/drive_settings_section.h"

#include <QVBoxLayout>

#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::drive {

namespace {
constexpr int kCardPadding = 16;
constexpr int kTitleGap = 4;
constexpr int kContentGap = 12;
}  // namespace

DriveSettingsSection::DriveSettingsSection(QString title, std::optional<QString> description,
                                           std::unique_ptr<QWidget> child, QWidget* parent)
    : RoundedBox(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);
  title_ = new QLabel(title, this);
  title_->setWordWrap(true);
  column->addWidget(title_, 0, Qt::AlignLeading);
  if (description) {
    column->addSpacing(kTitleGap);
    description_ = new QLabel(*description, this);
    description_->setWordWrap(true);
    column->addWidget(description_, 0, Qt::AlignLeading);
  }
  if (child) {
    column->addSpacing(kContentGap);
    child_ = child.release();
    child_->setParent(this);
    column->addWidget(child_);
  }
  themeChanged(brightness());
}

void DriveSettingsSection::themeChanged(Brightness /*brightness*/) {
  const ThemeData theme = ThemeHost::themeAt(this);
  const DesignTokens tokens = ThemeHost::tokensAt(this);
  Look look;
  look.fill = theme.card.color;
  look.radius = theme.card.radius;
  setLook(look);
  title_->setFont(toQFont(tokens.titleM()));
  if (description_ != nullptr) {
    description_->setFont(toQFont(tokens.bodyS()));
  }
}

}  // namespace quorvel::drive
