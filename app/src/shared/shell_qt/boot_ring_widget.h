#pragma once

#include <QColor>
#include <QWidget>

namespace quorvel::shell_qt {

// The boot splash's ring of five dots for one animation value.
class BootRingWidget : public QWidget {
public:
    explicit BootRingWidget(QWidget* parent = nullptr);

    void setValue(double value);
    void setColor(const QColor& color);
    double value() const { return value_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
    QColor color_;
};

}  // namespace quorvel::shell_qt
