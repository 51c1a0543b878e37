#include "shared/badges_qt/page_path.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>

namespace quorvel::badges {

QPainterPath pageOutlinePath(const PageShape& shape) {
    const double w = shape.width;
    const double h = shape.height;
    const double r = shape.cornerRadius;
    const double f = shape.foldSize;
    const double d = 2.0 * r;
    QPainterPath path;
    path.moveTo(r, 0);
    path.lineTo(w - f, 0);
    path.lineTo(w, f);
    path.lineTo(w, h - r);
    path.arcTo(QRectF(w - d, h - d, d, d), 0, -90);
    path.lineTo(r, h);
    path.arcTo(QRectF(0, h - d, d, d), 270, -90);
    path.lineTo(0, r);
    path.arcTo(QRectF(0, 0, d, d), 180, -90);
    path.closeSubpath();
    return path;
}

QPainterPath pageFoldPath(const PageShape& shape) {
    const double w = shape.width;
    const double f = shape.foldSize;
    QPainterPath path;
    path.moveTo(w - f, 0);
    path.lineTo(w, f);
    path.lineTo(w - f, f);
    path.closeSubpath();
    return path;
}

void paintPage(QPainter& painter, const PageShape& shape) {
    const QPainterPath outline = pageOutlinePath(shape);
    const QPainterPath fold = pageFoldPath(shape);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, QColor::fromRgba(shape.fill));
    painter.fillPath(fold, QColor::fromRgba(shape.foldFill));
    if (shape.outline) {
        QPen pen(QColor::fromRgba(*shape.outline), PageShape::kOutlineWidth);
        painter.strokePath(outline, pen);
        painter.strokePath(fold, pen);
    }
    painter.restore();
}

}  // namespace quorvel::badges
