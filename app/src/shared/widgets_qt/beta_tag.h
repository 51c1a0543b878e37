#pragma once

#include <QLabel>

namespace quorvel::widgets {

// The small outlined "Beta" tag shown beside titles of features in testing.
class BetaTag : public QLabel {
 public:
  explicit BetaTag(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyStyle();
};

}  // namespace quorvel::widgets
