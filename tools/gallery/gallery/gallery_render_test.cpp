#include "gallery/gallery_render.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <QLabel>
#include <QTemporaryDir>
#include <sstream>

namespace quorvel {
namespace {

class GalleryRenderTest : public ::testing::Test {
 protected:
  // The application goes before exit: once fonts were added, destroying it among the
  // static destructors crashes.
  static void SetUpTestSuite() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gallery_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }

  static inline std::unique_ptr<QApplication> app_;

  static GalleryEntry label(const std::string& name, GalleryWidthMode mode) {
    return {name, [] { return std::make_unique<QLabel>(QStringLiteral("Sample")); }, mode};
  }
};

TEST_F(GalleryRenderTest, NamesFilesByThemeAndWidth) {
  EXPECT_EQ(galleryFileName("language_picker", Brightness::light, 480),
            "language_picker-light-480.png");
  EXPECT_EQ(galleryFileName("x", Brightness::dark, 1280), "x-dark-1280.png");
}

TEST_F(GalleryRenderTest, ResponsiveEntriesGetOneWidthPerLayoutBand) {
  EXPECT_EQ(galleryWidthsFor(GalleryWidthMode::responsive), (std::vector<int>{480, 800, 1280}));
  EXPECT_EQ(galleryWidthsFor(GalleryWidthMode::fixed), (std::vector<int>{kGalleryFixedWidth}));
}

TEST_F(GalleryRenderTest, RendersAtTheWidthInTheThemesBackground) {
  const auto entry = label("label", GalleryWidthMode::responsive);
  const QImage light = renderGalleryEntry(entry, Brightness::light, 800);
  const QImage dark = renderGalleryEntry(entry, Brightness::dark, 800);
  ASSERT_FALSE(light.isNull());
  ASSERT_FALSE(dark.isNull());
  EXPECT_EQ(light.width(), 800);
  EXPECT_GT(light.height(), 2 * kGalleryMargin);
  // The corner is the frame's background, which must follow the theme.
  EXPECT_NE(light.pixel(1, 1), dark.pixel(1, 1));
  EXPECT_GT(qGray(light.pixel(1, 1)), qGray(dark.pixel(1, 1)));
}

TEST_F(GalleryRenderTest, WritesBothThemesAndHonoursOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<GalleryEntry> entries{label("wide", GalleryWidthMode::responsive),
                                          label("small", GalleryWidthMode::fixed)};
  std::ostringstream log;
  const auto all = renderGallery(entries, dir.path().toStdString(), std::nullopt, log);
  EXPECT_TRUE(all.failures.empty());
  EXPECT_EQ(all.written, 2 * 3 + 2 * 1);
  for (const char* file : {"wide-light-480.png", "wide-dark-1280.png", "small-dark-480.png"}) {
    const QFileInfo info(QDir(dir.path()).filePath(QString::fromLatin1(file)));
    EXPECT_TRUE(info.exists() && info.size() > 0) << file;
  }

  const auto one = renderGallery(entries, dir.path().toStdString(), "small", log);
  EXPECT_EQ(one.written, 2);
  const auto missing = renderGallery(entries, dir.path().toStdString(), "nothing", log);
  EXPECT_EQ(missing.written, 0);
  EXPECT_FALSE(missing.failures.empty());
}

TEST_F(GalleryRenderTest, EntryWithoutWidgetIsReportedNotWritten) {
  QTemporaryDir dir;
  const std::vector<GalleryEntry> entries{
      {"broken", [] { return std::unique_ptr<QWidget>(); }, GalleryWidthMode::fixed}};
  std::ostringstream log;
  const auto result = renderGallery(entries, dir.path().toStdString(), std::nullopt, log);
  EXPECT_EQ(result.written, 0);
  EXPECT_EQ(result.failures.size(), 2U);
}

}  // namespace
}  // namespace quorvel
