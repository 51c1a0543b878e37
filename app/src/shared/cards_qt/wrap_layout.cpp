#include "shared/cards_qt/wrap_layout.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace quorvel::cards {

WrapLayout::WrapLayout(int spacing, int runSpacing, bool alignEnd, QWidget* parent)
    : QLayout(parent), spacing_(spacing), runSpacing_(runSpacing), alignEnd_(alignEnd) {
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;  // NOLINT: QLayout owns its items by raw pointer
    }
}

void WrapLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* WrapLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int WrapLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize WrapLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrapLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        width += item->sizeHint().width() + (width > 0 ? spacing_ : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    std::vector<std::vector<QLayoutItem*>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const int itemWidth = std::min(item->sizeHint().width(), std::max(area.width(), 1));
        const int needed = rowWidth == 0 ? itemWidth : rowWidth + spacing_ + itemWidth;
        if (rowWidth > 0 && needed > area.width()) {
            rows.emplace_back();
            rowWidth = itemWidth;
        } else {
            rowWidth = needed;
        }
        rows.back().push_back(item);
    }
    int y = area.y();
    bool first = true;
    for (const auto& row : rows) {
        if (row.empty()) {
            continue;
        }
        if (!first) {
            y += runSpacing_;
        }
        first = false;
        int width = 0;
        int height = 0;
        for (const QLayoutItem* item : row) {
            width += std::min(item->sizeHint().width(), std::max(area.width(), 1)) + (width > 0 ? spacing_ : 0);
            height = std::max(height, item->sizeHint().height());
        }
        if (apply) {
            int x = alignEnd_ ? area.right() + 1 - width : area.x();
            for (QLayoutItem* item : row) {
                const QSize hint(std::min(item->sizeHint().width(), std::max(area.width(), 1)),
                                 item->sizeHint().height());
                item->setGeometry(QRect(QPoint(x, y + (height - hint.height()) / 2), hint));
                x += hint.width() + spacing_;
            }
        }
        y += height;
    }
    const QMargins margins = contentsMargins();
    return y - area.y() + margins.top() + margins.bottom();
}

}  // namespace quorvel::cards
