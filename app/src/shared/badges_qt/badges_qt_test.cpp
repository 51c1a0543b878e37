#include "shared/badges_qt/file_badge_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "shared/badges_qt/page_path.h"

namespace quorvel::badges {
namespace {

QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background
    return image;
}

TEST(PagePathTest, OutlineCutsTheFoldAndRoundsTheCorners) {
    const PageShape shape = PageShape::forSize(44, 54, 0xFFC0392B, std::nullopt);
    const QPainterPath outline = pageOutlinePath(shape);
    EXPECT_EQ(outline.boundingRect(), QRectF(0, 0, 44, 54));
    EXPECT_TRUE(outline.contains(QPointF(22, 27)));
    EXPECT_FALSE(outline.contains(QPointF(43, 1)));    // beyond the cut corner
    EXPECT_FALSE(outline.contains(QPointF(0.3, 0.3)));  // outside the rounded corner
    EXPECT_TRUE(outline.contains(QPointF(31, 11)));
    const QPainterPath fold = pageFoldPath(shape);
    EXPECT_EQ(fold.boundingRect(), QRectF(32, 0, 12, 12));
}

TEST(FileBadgeWidgetTest, PaintsThePageInTheFillColour) {
    FileBadgeSettings settings;
    settings.kind = FileBadgeKind::pdf;
    settings.height = 54;
    FileBadgeWidget badge(settings);
    EXPECT_EQ(badge.size(), QSize(44, 54));
    const QImage image = render(badge);
    EXPECT_EQ(image.pixelColor(3, 27), QColor::fromRgba(0xFFC0392B));
    EXPECT_EQ(image.pixelColor(43, 0).alpha(), 0);

    settings.height = 27;
    EXPECT_EQ(FileBadgeWidget(settings).size(), QSize(22, 27));
}

TEST(FileBadgeWidgetTest, LongLabelsStillPaint) {
    FileBadgeSettings settings;
    settings.kind = FileBadgeKind::code;
    settings.label = "IPYNB";
    FileBadgeWidget badge(settings);
    const QImage image = render(badge);
    EXPECT_EQ(image.pixelColor(3, 27), QColor::fromRgba(0xFF334155));
}

TEST(FileTypeBadgeWidgetTest, PaintsTheTileBackgroundAndFold) {
    FileTypeBadgeWidget badge(FileTypeBadgeInfo::preset(FileBadgeKind::word), 40);
    EXPECT_EQ(badge.size(), QSize(40, 40));
    const QImage image = render(badge);
    EXPECT_EQ(image.pixelColor(4, 20), QColor::fromRgba(0xFFDBEAFE));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // rounded corner
    EXPECT_NE(image.pixelColor(34, 6), QColor::fromRgba(0xFFDBEAFE));  // tinted fold
}

}  // namespace
}  // namespace quorvel::badges

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
