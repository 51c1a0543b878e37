#pragma once

#include <QFrame>
#include <QMargins>

#include <functional>
#include <optional>

#include "shared/styles/argb.h"

namespace quorvel::widgets {

// The proactive assistant's full-width card: white or slate fill, a faint accent border and a
// 16-pixel radius. With a tap action it takes focus and reacts to clicks, Enter and Space.
class StellaroSurfaceCard : public QFrame {
 public:
  struct Options {
    QMargins padding{16, 16, 16, 16};
    QMargins margin{0, 0, 0, 0};
    std::optional<Argb> borderAccent;  // default: the theme's subtle border colour
    std::function<void()> onTap;
  };

  StellaroSurfaceCard(QWidget* child, Options options, QWidget* parent = nullptr);

  [[nodiscard]] Argb fillColor() const;
  [[nodiscard]] Argb borderColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Options options_;
  bool pressed_ = false;
};

}  // namespace quorvel::widgets
