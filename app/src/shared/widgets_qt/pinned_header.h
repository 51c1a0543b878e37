#pragma once

#include <QWidget>

namespace quorvel::widgets {

// A header slot of a scrolling list that keeps one fixed height whatever the scroll offset and
// is filled by its child. Replacing the child with the same object rebuilds nothing.
class PinnedHeader : public QWidget {
 public:
  PinnedHeader(QWidget* child, int height, QWidget* parent = nullptr);

  // Returns whether the header was rebuilt (only for a different child object).
  bool setChild(QWidget* child);
  [[nodiscard]] QWidget* child() const { return child_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* child_ = nullptr;
};

// The child padded at the bottom by the system's bottom inset plus extra space; desktop windows
// have no bottom inset, so it adds only the extra space.
class BottomSafe : public QWidget {
 public:
  explicit BottomSafe(QWidget* child, int extraBottom = 0, QWidget* parent = nullptr);
  void setBottomInset(int inset);

 private:
  void applyMargins();
  int inset_ = 0;
  int extra_ = 0;
};

}  // namespace quorvel::widgets
