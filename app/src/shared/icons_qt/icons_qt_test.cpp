#include "shared/icons_qt/icon_font.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <cstdlib>
#include <gtest/gtest.h>

#include "shared/icons/material_glyphs.h"

namespace quorvel::icons {
namespace {

using IconFontTest = ::testing::Test;

TEST_F(IconFontTest, FontLoadsOnceAndKeepsItsFamily) {
  ASSERT_TRUE(iconFontAvailable());
  EXPECT_EQ(iconFontFamily(), iconFontFamily());
  EXPECT_EQ(iconFont(20).pixelSize(), 20);
  EXPECT_EQ(iconFont(20).family(), iconFontFamily());
}

// The table is hand-kept; the font's own ligatures are the truth. Shaping the name must give the
// same glyph as the table's code point, or the wrong icon would be drawn.
TEST_F(IconFontTest, EveryTableCodePointIsTheFontsGlyphForThatName) {
  ASSERT_TRUE(iconFontAvailable());
  const QFont font = iconFont(24);
  const QRawFont raw = QRawFont::fromFont(font);
  for (const auto& glyph : materialGlyphs()) {
    const QString name = QString::fromLatin1(glyph.name.data(), static_cast<qsizetype>(glyph.name.size()));
    const QList<quint32> direct = raw.glyphIndexesForString(iconGlyph(glyph.codePoint));
    ASSERT_EQ(direct.size(), 1) << glyph.name;
    EXPECT_NE(direct.front(), 0U) << glyph.name << " has no glyph in the font";
    QTextLayout layout(name, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_EQ(runs.size(), 1) << glyph.name;
    const QList<quint32> shaped = runs.front().glyphIndexes();
    ASSERT_EQ(shaped.size(), 1) << glyph.name << " is not a ligature of the font";
    EXPECT_EQ(shaped.front(), direct.front()) << glyph.name;
  }
}

TEST_F(IconFontTest, GlyphTextsAndLabels) {
  EXPECT_EQ(iconGlyph("home"), QString(QChar(0xE88A)));
  EXPECT_TRUE(iconGlyph("not_a_glyph").isEmpty());
  const auto label = makeIconLabel("search", 20, QColor(0xFF112233));
  EXPECT_EQ(label->text(), QString(QChar(0xE8B6)));
  EXPECT_EQ(label->size(), QSize(20, 20));
  EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0xFF112233));
}

TEST_F(IconFontTest, LabelKeepsTheIconFontUnderAThemeStyleSheet) {
  QWidget themed;
  themed.setStyleSheet(QStringLiteral("QWidget { font-family: \"DejaVu Sans\"; font-size: 13px; color: #000; }"));
  auto label = makeIconLabel("home", 24, QColor(0xFF4F46E5), &themed);
  QLabel* raw = label.release();  // owned by `themed`
  raw->ensurePolished();
  EXPECT_EQ(raw->fontInfo().family(), iconFontFamily());
  EXPECT_EQ(raw->fontInfo().pixelSize(), 24);
  EXPECT_EQ(raw->palette().color(QPalette::WindowText), QColor(0xFF4F46E5));
}

TEST_F(IconFontTest, PixmapPaintsTheGlyphInItsColourAndUnknownNamesStayBlank) {
  const QImage image = iconPixmap("check_box_outline_blank", 24, Qt::red, 2.0).toImage();
  EXPECT_EQ(image.size(), QSize(48, 48));
  bool anyRed = false;
  for (int y = 0; y < image.height() && !anyRed; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 200 && c.red() > 200 && c.green() < 50) {
        anyRed = true;
        break;
      }
    }
  }
  EXPECT_TRUE(anyRed);
  const QImage blank = iconPixmap("nope", 24, Qt::red).toImage();
  for (int y = 0; y < blank.height(); ++y) {
    for (int x = 0; x < blank.width(); ++x) {
      ASSERT_EQ(blank.pixelColor(x, y).alpha(), 0);
    }
  }
  EXPECT_FALSE(makeIcon("home", 16, Qt::black).isNull());
}

}  // namespace
}  // namespace quorvel::icons

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
