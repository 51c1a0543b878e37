#pragma once

#include <QWidget>

class QBoxLayout;

namespace quorvel::archive {

// Two widgets side by side, sharing the width by fixed parts with a gap between, once the pair
// is at least `minWideWidth` wide; below that the second stands under the first.
class ResponsivePair : public QWidget {
public:
    ResponsivePair(int minWideWidth, int firstParts, int secondParts, int gap, QWidget* parent = nullptr);

    // Replaces a side; the old widget is deleted later (it may be running a slot).
    void setFirst(QWidget* widget);
    void setSecond(QWidget* widget);
    bool isSideBySide() const { return sideBySide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void replace(QWidget*& slot, QWidget* widget, int index);
    void arrange(int width);

    QBoxLayout* layout_;
    QWidget* first_ = nullptr;
    QWidget* second_ = nullptr;
    int minWideWidth_;
    int firstParts_;
    int secondParts_;
    bool sideBySide_ = true;
};

}  // namespace quorvel::archive
