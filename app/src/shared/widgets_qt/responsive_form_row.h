#pragma once

#include <QWidget>

#include <vector>

namespace quorvel::widgets {

// Form fields side by side in equal shares (top-aligned) when the window is at least 600 wide,
// else stacked at full width; 16-pixel gaps between neighbours only. Decides on the window's
// width, not its own.
class ResponsiveFormRow : public QWidget {
 public:
  explicit ResponsiveFormRow(std::vector<QWidget*> fields, QWidget* parent = nullptr);

  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  [[nodiscard]] double windowWidth() const;
  [[nodiscard]] std::vector<double> fieldHeights() const;
  void placeFields();

  std::vector<QWidget*> fields_;
};

}  // namespace quorvel::widgets
