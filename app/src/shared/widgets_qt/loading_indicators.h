#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace quorvel::widgets {

// An indeterminate circular progress indicator: a rotating arc in the theme's primary colour.
class CircularProgress : public QWidget {
 public:
  CircularProgress(int diameter, double lineWidth, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double lineWidth_;
  QVariantAnimation spin_;
};

// A 40-by-40 indicator with a line width of 3, announced as "Loading" (not translated).
class AppLoadingIndicator : public QWidget {
 public:
  explicit AppLoadingIndicator(QWidget* parent = nullptr);
};

// An indicator centred in all the available space, announced as the translated "Loading
// content, please wait".
class FullScreenLoadingIndicator : public QWidget {
 public:
  explicit FullScreenLoadingIndicator(QWidget* parent = nullptr);
};

}  // namespace quorvel::widgets
