#pragma once

#include <QLabel>
#include <QString>

namespace quorvel::archive {

// A one-line label that cuts its text with an ellipsis at the end when it is too narrow; text()
// keeps the whole text. It asks for no minimum width, so it never widens its row.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as painted at the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvel::archive
