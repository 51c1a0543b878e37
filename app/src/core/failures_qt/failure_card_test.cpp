#include "core/failures_qt/failure_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

TEST(FailureCardTest, FailureOffersHelpThatOpensTheConversionTopic) {
    std::vector<std::string> opened;
    FailureCard card(QStringLiteral("The file could not be converted."), false, true,
                     [&](std::string_view topic) { opened.emplace_back(topic); });
    EXPECT_EQ(card.objectName(), "convert-failure");
    ASSERT_NE(card.helpButton(), nullptr);
    EXPECT_EQ(card.helpButton()->objectName(), "convert-failure-help");
    EXPECT_EQ(card.helpButton()->text(), "Troubleshooting");
    EXPECT_EQ(card.messageLabel().text(), "The file could not be converted.");
    EXPECT_EQ(card.accessibleName(), "The file could not be converted.");

    card.helpButton()->click();
    EXPECT_EQ(opened, std::vector<std::string>{"conversionUnavailable"});
}

TEST(FailureCardTest, WithoutHelpThereIsNoButton) {
    FailureCard card(QStringLiteral("Cancelled."), true, false, {});
    EXPECT_EQ(card.helpButton(), nullptr);
    EXPECT_EQ(card.findChild<QPushButton*>(), nullptr);
}

TEST(FailureCardTest, CancelledUsesNeutralColoursAndFailuresTheErrorOnes) {
    FailureCard failed(QStringLiteral("Failed."), false, false, {});
    FailureCard cancelled(QStringLiteral("Cancelled."), true, false, {});
    const ColorScheme scheme = ThemeHost::themeAt(&failed).colorScheme;
    EXPECT_EQ(failed.look().fill, scheme.resolvedErrorContainer());
    EXPECT_EQ(cancelled.look().fill, scheme.resolvedSurfaceContainerHighest());
    EXPECT_NE(failed.look().fill, cancelled.look().fill);

    // The icons differ too: the failure's is drawn in the error colour.
    const QImage failedIcon = failed.iconLabel().pixmap().toImage();
    const QImage cancelledIcon = cancelled.iconLabel().pixmap().toImage();
    ASSERT_FALSE(failedIcon.isNull());
    EXPECT_EQ(failed.iconLabel().size(), QSize(18, 18));
    EXPECT_NE(failedIcon, cancelledIcon);
}

TEST(FailureCardTest, DarkThemeRecolours) {
    FailureCard card(QStringLiteral("Failed."), false, true, {});
    const Argb lightFill = card.look().fill;
    ThemeHost::wrapInTheme(card, Brightness::dark);
    card.show();
    QApplication::processEvents();
    EXPECT_EQ(card.look().fill, ThemeHost::themeAt(&card).colorScheme.resolvedErrorContainer());
    EXPECT_NE(card.look().fill, lightFill);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
