#include "features/drive/presentation/beta_title.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QResizeEvent>

#include "shared/styles_qt/qt_font.h"
#include "shared/widgets_qt/beta_tag.h"

namespace quorvel::drive {

namespace {
constexpr int kTagGap = 8;
}

BetaTitle::BetaTitle(QString text, std::optional<TextStyle> style, QWidget* parent)
    : QWidget(parent), text_(std::move(text)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kTagGap);
  title_ = new QLabel(this);
  title_->setWordWrap(false);
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  title_->setMinimumWidth(0);
  if (style) {
    title_->setFont(toQFont(*style));
  }
  tag_ = new widgets::BetaTag(this);
  row->addWidget(title_, 1);
  row->addWidget(tag_, 0);
  title_->setText(text_);
  title_->setToolTip(text_);
}

QString BetaTitle::shownText() const { return title_->text(); }

void BetaTitle::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  elide();
}

void BetaTitle::elide() {
  const QFontMetrics metrics(title_->font());
  title_->setText(metrics.elidedText(text_, Qt::ElideRight, title_->width()));
}

}  // namespace quorvel::drive
