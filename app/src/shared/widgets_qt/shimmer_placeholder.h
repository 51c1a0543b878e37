#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace quorvel::widgets {

// The loading skeleton element: a rounded box with a light band sweeping left to right once every
// 1.5 seconds. Without a width it takes the full width its parent allows.
class ShimmerPlaceholder : public QWidget {
 public:
  ShimmerPlaceholder(std::optional<double> width, double height, double radius, QWidget* parent = nullptr);

  // The running animation; its current time decides the band's place (tests set it directly).
  [[nodiscard]] QVariantAnimation& animation() { return animation_; }
  // The eased animation value v in [0, 1].
  [[nodiscard]] double value() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double radius_;
  QVariantAnimation animation_;
};

}  // namespace quorvel::widgets
