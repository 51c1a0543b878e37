#pragma once

#include <QLabel>
#include <QString>

#include "shared/scaffolds_qt/desktop_page_scaffold.h"

namespace quorvel::drive {

class BetaTitle;

// The page the drive browser shows in place of a drive's contents: the "Browse Vezuz" beta
// title over the message, centred, with a progress indicator above it while busy. Nothing to
// press; the browser replaces the page when its situation changes.
class DriveMessageScreen : public DesktopPageScaffold {
 public:
  explicit DriveMessageScreen(QString message, bool busy = false, QWidget* parent = nullptr);

  [[nodiscard]] QString message() const { return message_; }
  [[nodiscard]] bool busy() const { return progress_ != nullptr; }
  // Null when not busy.
  [[nodiscard]] QWidget* progressIndicator() const { return progress_; }
  [[nodiscard]] QLabel* messageLabel() const { return label_; }
  [[nodiscard]] BetaTitle* title() const { return title_; }

 private:
  QString message_;
  QWidget* progress_ = nullptr;
  QLabel* label_ = nullptr;
  BetaTitle* title_ = nullptr;
};

}  // namespace quorvel::drive
