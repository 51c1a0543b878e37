#pragma once

#include <QWidget>

namespace quorvel::widgets {

// Shows its child only when it has at least 96 by 96 logical pixels, so a viewer is never laid
// out in a sliver of space; otherwise shows nothing.
class MinViewport : public QWidget {
 public:
  explicit MinViewport(QWidget* child, QWidget* parent = nullptr);
  [[nodiscard]] bool showsChild() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* child_;
};

}  // namespace quorvel::widgets
