#include "features/search/presentation/voice_search_overlay.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/async/manual_scheduler.h"
#include "l10n/app_localizations.h"

namespace quorvel::search {
namespace {

class DeniedMicrophone : public MicrophonePermission {
public:
    explicit DeniedMicrophone(Scheduler& scheduler) : scheduler_(scheduler) {}
    Future<bool> request() override { return makeReadyFuture(scheduler_, false); }
    void openAppSettings() override { ++opened; }
    int opened = 0;

private:
    Scheduler& scheduler_;
};

class VoiceSearchOverlayTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    UnavailableSpeechRecognizer recognizer{scheduler};
    DesktopMicrophonePermission microphone{scheduler};
    GuardDictationPolicy policy{[] { return DictationAiState{}; }, [] { return false; }, lookupAppLocalizations("en")};
};

TEST_F(VoiceSearchOverlayTest, DesktopShowsRecognitionUnavailableWithRetryAndCancel) {
    VoiceSearchOverlay overlay({recognizer, microphone, policy, scheduler, "en"});
    EXPECT_EQ(overlay.statusLabel()->text(), QStringLiteral("Preparing..."));
    overlay.start();
    scheduler.runUntilIdle();
    EXPECT_TRUE(overlay.statusLabel()->text().endsWith(QStringLiteral("Speech recognition not available")));
    EXPECT_FALSE(overlay.retryButton()->isHidden());
    EXPECT_TRUE(overlay.settingsButton()->isHidden());
    EXPECT_FALSE(overlay.cancelButton()->isHidden());
    EXPECT_TRUE(overlay.searchingLabel()->isHidden());
    EXPECT_DOUBLE_EQ(overlay.circleDiameter(), 120);

    overlay.cancelButton()->click();
    EXPECT_FALSE(overlay.result());
    EXPECT_FALSE(overlay.session().isShown());
}

TEST_F(VoiceSearchOverlayTest, DeniedMicrophoneOffersSettings) {
    DeniedMicrophone denied(scheduler);
    VoiceSearchOverlay overlay({recognizer, denied, policy, scheduler, "en"});
    overlay.start();
    scheduler.runUntilIdle();
    EXPECT_FALSE(overlay.settingsButton()->isHidden());
    EXPECT_TRUE(overlay.cancelButton()->isHidden());
    overlay.settingsButton()->click();
    EXPECT_EQ(denied.opened, 1);
}

TEST_F(VoiceSearchOverlayTest, PressOutsideTheContentDismisses) {
    VoiceSearchOverlay overlay({recognizer, microphone, policy, scheduler, "en"});
    overlay.resize(1000, 800);
    overlay.layout()->activate();
    overlay.start();
    scheduler.runUntilIdle();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&overlay, &press);
    EXPECT_FALSE(overlay.session().isShown());
    EXPECT_FALSE(overlay.result());
}

}  // namespace
}  // namespace quorvel::search

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
