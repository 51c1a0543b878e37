#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <optional>

#include "shared/styles/text_style.h"

namespace quorvel::drive {

// A title on one line, cut with an ellipsis when too long, followed by the Beta tag.
class BetaTitle : public QWidget {
 public:
  explicit BetaTitle(QString text, std::optional<TextStyle> style = std::nullopt, QWidget* parent = nullptr);

  [[nodiscard]] QString text() const { return text_; }
  // The text as shown at the current width.
  [[nodiscard]] QString shownText() const;
  [[nodiscard]] QLabel* tag() const { return tag_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void elide();

  QString text_;
  QLabel* title_ = nullptr;
  QLabel* tag_ = nullptr;
};

}  // namespace quorvel::drive
