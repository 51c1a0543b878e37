#include "shared/widgets_qt/skeleton_card_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtMath>

#include <memory>

#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"
#include "shared/widgets/skeleton_card.h"
#include "shared/widgets_qt/shimmer_placeholder.h"

namespace quorvel::widgets {
namespace {
// The first row's lines take these shares of the window width.
constexpr double kTitleLineShare = 0.40;
constexpr double kSubtitleLineShare = 0.25;
}  // namespace

SkeletonCard::SkeletonCard(double height, QWidget* parent)
    : QFrame(parent), extraLines_(skeletonExtraLineCount(height)) {
  setFixedHeight(qCeil(height));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TranslucentBackground);

  auto column = std::make_unique<QVBoxLayout>();
  const int inset = static_cast<int>(kSkeletonCardPadding) + 1;  // padding inside the 1-pixel border
  column->setContentsMargins(inset, inset, inset, inset);
  column->setSpacing(0);

  auto firstRow = std::make_unique<QHBoxLayout>();
  firstRow->setSpacing(12);
  firstRow->addWidget(
      std::make_unique<ShimmerPlaceholder>(kSkeletonAvatarSize, kSkeletonAvatarSize, kSkeletonAvatarSize / 2, this)
          .release(),
      0, Qt::AlignTop | Qt::AlignLeft);
  auto lines = std::make_unique<QVBoxLayout>();
  lines->setSpacing(static_cast<int>(kSkeletonLineGap));
  titleLine_ = std::make_unique<ShimmerPlaceholder>(0.0, 14, kSkeletonLineRadius, this).release();
  subtitleLine_ = std::make_unique<ShimmerPlaceholder>(0.0, 10, kSkeletonLineRadius, this).release();
  lines->addWidget(titleLine_);
  lines->addWidget(subtitleLine_);
  lines->addStretch();
  firstRow->addLayout(lines.release());
  firstRow->addStretch(1);
  column->addLayout(firstRow.release());

  if (extraLines_ >= 1) {
    column->addStretch(1);
    column->addWidget(
        std::make_unique<ShimmerPlaceholder>(std::nullopt, kSkeletonLineHeight, kSkeletonLineRadius, this).release());
  }
  if (extraLines_ >= 2) {
    column->addSpacing(static_cast<int>(kSkeletonLineGap));
    column->addWidget(std::make_unique<ShimmerPlaceholder>(kSkeletonShortLineWidth, kSkeletonLineHeight,
                                                           kSkeletonLineRadius, this)
                          .release());
  }
  if (extraLines_ == 0) {
    column->addStretch(1);
  }
  setLayout(column.release());
}

void SkeletonCard::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const double screenWidth = window() != nullptr ? window()->width() : width();
  titleLine_->setFixedWidth(qRound(screenWidth * kTitleLineShare));
  subtitleLine_->setFixedWidth(qRound(screenWidth * kSubtitleLineShare));
}

void SkeletonCard::paintEvent(QPaintEvent* /*event*/) {
  const SkeletonCardColors colors = skeletonCardColors(ThemeHost::brightnessAt(this));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSkeletonCardRadius, kSkeletonCardRadius);
  painter.fillPath(path, toQColor(colors.fill));
  painter.setPen(QPen(toQColor(colors.border), 1.0));
  painter.drawPath(path);
}

}  // namespace quorvel::widgets
