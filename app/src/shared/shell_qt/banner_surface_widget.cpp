#include "shared/shell_qt/banner_surface_widget.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <utility>

#include "shared/shell_qt/shell_icons.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::shell_qt {
namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 8;
constexpr int kIconSize = 16;
constexpr int kIconGap = 12;
constexpr int kMaxLines = 2;
constexpr int kTitleWeight = 600;

}  // namespace

BannerSurfaceWidget::BannerSurfaceWidget(shell::BannerContent content, Translate translate, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), translate_(std::move(translate)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(shownText());
}

void BannerSurfaceWidget::setContent(shell::BannerContent content) {
    content_ = std::move(content);
    setAccessibleName(shownText());
    updateGeometry();
    update();
}

QString BannerSurfaceWidget::translated(const std::string& english) const {
    return QString::fromStdString(translate_ ? translate_(english) : english);
}

QString BannerSurfaceWidget::shownText() const {
    QString text = translated(content_.title);
    if (!content_.detail.empty()) {
        text += QStringLiteral("  ") + translated(content_.detail);
    }
    return text;
}

int BannerSurfaceWidget::textHeight(int textWidth) const {
    const QFont font = toQFont(ThemeHost::tokensAt(this).bodyS());
    const QFontMetrics metrics(font);
    const int lines = metrics.horizontalAdvance(shownText()) > textWidth ? kMaxLines : 1;
    return lines * metrics.lineSpacing();
}

int BannerSurfaceWidget::heightForWidth(int width) const {
    const int textWidth = std::max(1, width - 2 * kPaddingX - kIconSize - kIconGap);
    return std::max(kIconSize, textHeight(textWidth)) + 2 * kPaddingY + 1;
}

QSize BannerSurfaceWidget::sizeHint() const {
    const int width = 600;
    return {width, heightForWidth(width)};
}

void BannerSurfaceWidget::paintEvent(QPaintEvent* /*event*/) {
    const bool dark = ThemeHost::brightnessAt(this) == Brightness::dark;
    const shell::BannerPalette colors = shell::bannerPalette(dark);
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(colors.background));
    painter.fillRect(QRect(0, height() - 1, width(), 1), toQColor(colors.border));

    const TextStyle body = ThemeHost::tokensAt(this).bodyS();
    const QFont detailFont = toQFont(body);
    const QFont titleFont = toQFont(body.withWeight(kTitleWeight));
    const QRect content = rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY - 1);

    painter.setPen(toQColor(colors.icon));
    painter.setFont(shellIconFont(kIconSize));
    const QRect iconRect(content.left(), content.center().y() - kIconSize / 2, kIconSize, kIconSize);
    painter.drawText(iconRect, Qt::AlignCenter,
                     shellIconGlyph(content_.icon == shell::BannerIcon::offline ? ShellIcon::offline
                                                                                : ShellIcon::backOnline));

    // One text of two runs; the second line, when needed, is cut with an ellipsis.
    const QString title = translated(content_.title);
    const QString text = shownText();
    QTextLayout layout(text, detailFont);
    QTextCharFormat titleFormat;
    titleFormat.setFont(titleFont);
    titleFormat.setForeground(toQColor(colors.title));
    QTextCharFormat detailFormat;
    detailFormat.setFont(detailFont);
    detailFormat.setForeground(toQColor(colors.detail));
    layout.setFormats({{0, static_cast<int>(title.size()), titleFormat},
                       {static_cast<int>(title.size()), static_cast<int>(text.size() - title.size()), detailFormat}});
    const int textLeft = iconRect.right() + 1 + kIconGap;
    const int textWidth = std::max(1, content.right() + 1 - textLeft);
    layout.beginLayout();
    qreal y = 0;
    int shownLines = 0;
    while (shownLines < kMaxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(textWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++shownLines;
    }
    layout.endLayout();
    const qreal top = content.center().y() - y / 2;
    const bool cut = shownLines == kMaxLines && layout.lineAt(kMaxLines - 1).textStart() +
                                                        layout.lineAt(kMaxLines - 1).textLength() <
                                                    text.size();
    for (int i = 0; i < layout.lineCount(); ++i) {
        if (cut && i == kMaxLines - 1) {
            const QTextLine last = layout.lineAt(i);
            const QFontMetrics metrics(detailFont);
            painter.setFont(detailFont);
            painter.setPen(toQColor(colors.detail));
            painter.drawText(QPointF(textLeft, top + last.y() + last.ascent()),
                             metrics.elidedText(text.mid(last.textStart()), Qt::ElideRight, textWidth));
            continue;
        }
        layout.lineAt(i).draw(&painter, QPointF(textLeft, top));
    }
}

}  // namespace quorvel::shell_qt
