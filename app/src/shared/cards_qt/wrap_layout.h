#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

namespace quorvel::cards {

// Lays items out in rows that wrap at the available width, each row aligned to the start or
// the end and its items centred across the row.
class WrapLayout : public QLayout {
public:
    WrapLayout(int spacing, int runSpacing, bool alignEnd = false, QWidget* parent = nullptr);
    ~WrapLayout() override;
    WrapLayout(const WrapLayout&) = delete;
    WrapLayout& operator=(const WrapLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int spacing_;
    int runSpacing_;
    bool alignEnd_;
};

}  // namespace quorvel::cards
