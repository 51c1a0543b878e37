#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "features/drive/presentation/beta_title.h"
#include "features/drive/presentation/drive_message_screen.h"
#include "features/drive/presentation/drive_settings_section.h"

namespace quorvel::drive {
namespace {

TEST(DriveMessageScreenTest, BusyShowsProgressAboveTheMessage) {
  DriveMessageScreen screen(QStringLiteral("Connecting to Quorvel Vezuz…"), true);
  ASSERT_NE(screen.progressIndicator(), nullptr);
  EXPECT_EQ(screen.messageLabel()->text(), QStringLiteral("Connecting to Quorvel Vezuz…"));
  EXPECT_EQ(screen.messageLabel()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  auto* column = screen.body()->layout();
  EXPECT_LT(column->indexOf(screen.progressIndicator()), column->indexOf(screen.messageLabel()));
  EXPECT_EQ(screen.pageWidth(), layout::PageWidth::wide);
  EXPECT_EQ(screen.title()->text(), QStringLiteral("Browse Vezuz"));
  EXPECT_EQ(screen.appBar(), screen.title());
}

TEST(DriveMessageScreenTest, NotBusyShowsTheMessageAlone) {
  DriveMessageScreen screen(QStringLiteral("Sign in to browse Vezuz."));
  EXPECT_FALSE(screen.busy());
  EXPECT_EQ(screen.progressIndicator(), nullptr);
  const auto labels = screen.body()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front()->text(), QStringLiteral("Sign in to browse Vezuz."));
  EXPECT_EQ(screen.body()->findChildren<QWidget*>().size(), 1);
}

TEST(DriveSettingsSectionTest, TitleDescriptionAndChildInOrder) {
  auto child = std::make_unique<QLabel>(QStringLiteral("2 devices"));
  QWidget* childPointer = child.get();
  DriveSettingsSection section(QStringLiteral("Devices"), QStringLiteral("Computers linked to this drive"),
                               std::move(child));
  ASSERT_NE(section.descriptionLabel(), nullptr);
  auto* column = section.layout();
  const int title = column->indexOf(section.titleLabel());
  const int description = column->indexOf(section.descriptionLabel());
  const int content = column->indexOf(childPointer);
  EXPECT_LT(title, description);
  EXPECT_LT(description, content);
  EXPECT_EQ(section.child(), childPointer);
  EXPECT_EQ(childPointer->parent(), &section);
}

TEST(DriveSettingsSectionTest, WithoutDescriptionTheTitleStandsDirectlyAboveTheChild) {
  DriveSettingsSection section(QStringLiteral("Storage"), std::nullopt, std::make_unique<QLabel>("1 GB used"));
  EXPECT_EQ(section.descriptionLabel(), nullptr);
  EXPECT_EQ(section.findChildren<QLabel*>().size(), 2);
  // The title's font differs from the default body text: it takes the medium title style.
  EXPECT_NE(section.titleLabel()->font(), QLabel().font());
}

TEST(BetaTitleTest, CutsALongTitleWithAnEllipsis) {
  BetaTitle title(QStringLiteral("A very long drive title that does not fit the narrow window at all"));
  title.resize(120, 30);
  title.show();
  QApplication::processEvents();
  EXPECT_TRUE(title.shownText().endsWith(QChar(0x2026))) << title.shownText().toStdString();
  EXPECT_NE(title.tag(), nullptr);
  title.resize(2000, 30);
  QApplication::processEvents();
  EXPECT_EQ(title.shownText(), title.text());
}

}  // namespace
}  // namespace quorvel::drive

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
