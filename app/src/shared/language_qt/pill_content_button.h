#pragma once

#include <QAbstractButton>
#include <QHBoxLayout>

namespace quorvel {

// A button whose content is a row of child widgets, painted as a pill with a transparent
// background: a light wash on hover and press, a ring when focused by keyboard.
class PillContentButton : public QAbstractButton {
 public:
  explicit PillContentButton(QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  [[nodiscard]] QHBoxLayout& row() { return *row_; }
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QHBoxLayout* row_;  // owned by this widget
  bool hovered_ = false;
};

}  // namespace quorvel
