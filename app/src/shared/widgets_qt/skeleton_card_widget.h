#pragma once

#include <QFrame>

namespace quorvel::widgets {

class ShimmerPlaceholder;

// A card-shaped loading placeholder for list rows: an avatar and two lines, plus up to two
// lines at the bottom when the height leaves room for them.
class SkeletonCard : public QFrame {
 public:
  explicit SkeletonCard(double height, QWidget* parent = nullptr);
  [[nodiscard]] int extraLineCount() const { return extraLines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int extraLines_;
  ShimmerPlaceholder* titleLine_ = nullptr;
  ShimmerPlaceholder* subtitleLine_ = nullptr;
};

}  // namespace quorvel::widgets
