#include "features/drive/presentation/drive_message_screen.h"

#include <QVBoxLayout>
#include <memory>

#include "features/drive/presentation/beta_title.h"
#include "shared/widgets_qt/loading_indicators.h"

namespace quorvel::drive {

namespace {

// The catalog has no entry for the drive browser's title yet.
constexpr const char* kDriveBrowserTitleEnglish = "Browse Vezuz";
constexpr int kProgressGap = 16;
constexpr int kMessageMargin = 24;

}  // namespace

DriveMessageScreen::DriveMessageScreen(QString message, bool busy, QWidget* parent)
    : DesktopPageScaffold(std::make_unique<QWidget>(), layout::PageWidth::wide, parent), message_(std::move(message)) {
  auto* column = new QVBoxLayout(body());
  column->setContentsMargins(kMessageMargin, kMessageMargin, kMessageMargin, kMessageMargin);
  column->setSpacing(kProgressGap);
  column->addStretch(1);
  if (busy) {
    auto* progress = new widgets::AppLoadingIndicator(body());
    progress_ = progress;
    column->addWidget(progress, 0, Qt::AlignHCenter);
  }
  label_ = new QLabel(message_, body());
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  column->addWidget(label_, 0, Qt::AlignHCenter);
  column->addStretch(1);

  auto title = std::make_unique<BetaTitle>(QString::fromUtf8(kDriveBrowserTitleEnglish));
  title_ = title.get();
  setAppBar(std::move(title));
}

}  // namespace quorvel::drive
