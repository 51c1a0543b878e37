#include "shared/badges_qt/file_badge_widget.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

#include "shared/badges_qt/page_path.h"

namespace quorvel::badges {
namespace {

QString glyphText(char32_t glyph) {
    return QString::fromUcs4(&glyph, 1);
}

QFont pixelFont(double pixelSize, int weight, const char* family = nullptr) {
    QFont font;
    if (family != nullptr) {
        font.setFamily(QString::fromLatin1(family));
    }
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

int ceilToInt(double value) {
    return static_cast<int>(std::ceil(value));
}

}  // namespace

FileBadgeWidget::FileBadgeWidget(FileBadgeSettings settings, QWidget* parent)
    : QWidget(parent), look_(FileBadgeLook::resolve(settings)) {
    setFixedSize(sizeHint());
}

QSize FileBadgeWidget::sizeHint() const {
    return {ceilToInt(look_.page.width), ceilToInt(look_.page.height)};
}

void FileBadgeWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, look_.page);

    const QColor foreground = QColor::fromRgba(look_.foreground);
    const double innerWidth = look_.page.width - look_.paddingLeft - look_.paddingRight;
    painter.setPen(foreground);

    painter.setFont(pixelFont(look_.glyphSize, QFont::Normal, kIconFontFamily));
    painter.drawText(QRectF(look_.paddingLeft, look_.paddingTop, innerWidth, look_.glyphSize),
                     Qt::AlignHCenter | Qt::AlignTop, glyphText(look_.glyph));

    // A label wider than the page shrinks to fit instead of wrapping or being cut.
    const QFont labelFont = pixelFont(look_.labelFontSize, FileBadgeLook::kLabelWeight);
    const QString label = QString::fromStdString(look_.label);
    const double textWidth = QFontMetricsF(labelFont).horizontalAdvance(label);
    const double scale = textWidth > innerWidth && textWidth > 0 ? innerWidth / textWidth : 1.0;
    const double labelBottom = look_.page.height - look_.paddingBottom;
    const double centreX = look_.paddingLeft + innerWidth / 2.0;
    painter.save();
    painter.translate(centreX, labelBottom);
    painter.scale(scale, scale);
    painter.setFont(labelFont);
    const double boxWidth = std::max(textWidth, innerWidth) + 2.0;
    painter.drawText(QRectF(-boxWidth / 2.0, -look_.labelFontSize, boxWidth, look_.labelFontSize),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip, label);
    painter.restore();
}

FileTypeBadgeWidget::FileTypeBadgeWidget(FileTypeBadgeInfo info, double size, QWidget* parent)
    : QWidget(parent), info_(std::move(info)), geometry_(FileTypeBadgeGeometry::forSide(size)) {
    setFixedSize(sizeHint());
}

QSize FileTypeBadgeWidget::sizeHint() const {
    const int side = ceilToInt(geometry_.side);
    return {side, side};
}

void FileTypeBadgeWidget::paintEvent(QPaintEvent* /*event*/) {
    const FileTypeBadgeGeometry& g = geometry_;
    const double a = g.side;
    const QColor accent = QColor::fromRgba(info_.foreground);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, a, a), g.cornerRadius, g.cornerRadius);
    painter.fillPath(tile, QColor::fromRgba(info_.background));

    // Folded corner: rounded at its top-right and bottom-left only.
    const double fs = g.foldSide;
    const double ro = g.foldOuterRadius;
    const double ri = g.foldInnerRadius;
    QPainterPath fold;
    fold.moveTo(a - fs, 0);
    fold.lineTo(a - ro, 0);
    fold.arcTo(QRectF(a - 2 * ro, 0, 2 * ro, 2 * ro), 90, -90);
    fold.lineTo(a, fs);
    fold.lineTo(a - fs + ri, fs);
    fold.arcTo(QRectF(a - fs, fs - 2 * ri, 2 * ri, 2 * ri), 270, -90);
    fold.closeSubpath();
    painter.fillPath(fold, QColor::fromRgba(FileTypeBadgeGeometry::foldColor(info_.foreground)));

    painter.setPen(accent);
    painter.setFont(pixelFont(g.glyphSize, QFont::Normal, kIconFontFamily));
    painter.drawText(QRectF(0, 0, a, a - g.glyphBottomPadding), Qt::AlignCenter,
                     glyphText(info_.glyph));

    QFont labelFont = pixelFont(g.labelFontSize, FileTypeBadgeGeometry::kLabelWeight);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, FileTypeBadgeGeometry::kLabelLetterSpacing);
    const QString label = QString::fromStdString(info_.label);
    const QFontMetricsF metrics(labelFont);
    const double pillWidth = metrics.horizontalAdvance(label) + 2 * g.pillPaddingX;
    const double pillHeight = g.labelFontSize + 2 * g.pillPaddingY;
    const QRectF pill((a - pillWidth) / 2.0, a - g.pillBottomOffset - pillHeight, pillWidth,
                      pillHeight);
    QPainterPath pillPath;
    pillPath.addRoundedRect(pill, g.pillRadius, g.pillRadius);
    painter.fillPath(pillPath, accent);
    painter.setPen(QColor::fromRgba(FileTypeBadgeGeometry::kLabelColor));
    painter.setFont(labelFont);
    painter.drawText(pill, Qt::AlignCenter | Qt::TextDontClip, label);
}

}  // namespace quorvel::badges
