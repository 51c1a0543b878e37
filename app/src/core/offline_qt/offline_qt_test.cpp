#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVariantAnimation>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "core/async/manual_scheduler.h"
#include "core/connectivity/connectivity_providers.h"
#include "core/connectivity/fake_connectivity_plugin.h"
#include "core/offline/survival_action_runner.h"
#include "core/offline_qt/offline_banner.h"
#include "core/offline_qt/survival_snack_bars.h"
#include "core/offline_queue/offline_queue_providers.h"
#include "core/policy/policy_providers.h"
#include "shared/feedback_qt/snack_bar_host_widget.h"
#include "shared/shell_qt/banner_surface_widget.h"

namespace quorvel::offline_qt {
namespace {

using namespace std::chrono_literals;
using K = ConnectionKind;

class OfflineQtTest : public ::testing::Test {
protected:
    void SetUp() override { plugin->holdChecks(); }

    void settle() {
        scheduler.runUntilIdle();
        QCoreApplication::processEvents();
    }
    void report(const ConnectionKinds& kinds) {
        plugin->report(kinds);
        settle();
    }

    ManualScheduler scheduler;
    std::shared_ptr<FakeConnectivityPlugin> plugin = std::make_shared<FakeConnectivityPlugin>(scheduler);
    ProviderContainer container{scheduler,
                                {connectivitySchedulerProvider.overrideWithValue(&scheduler),
                                 connectivityPluginProvider.overrideWithValue(plugin),
                                 policy::cloudFeaturesBlockedProvider.overrideWithValue(false),
                                 pendingQueueCountProvider.overrideWithValue(AsyncValue<std::size_t>::data(2))}};
};

class OfflineBannerTest : public OfflineQtTest {
protected:
    void SetUp() override {
        OfflineQtTest::SetUp();
        banner = std::make_unique<OfflineBanner>(container, scheduler, std::make_unique<QLabel>(QStringLiteral("app")));
        banner->resize(600, 400);
        banner->show();
        settle();
    }

    void finishAnimation() {
        QVariantAnimation* animation = banner->heightAnimation();
        if (animation->state() == QAbstractAnimation::Running) {
            animation->setCurrentTime(animation->duration());
        }
        banner->layout()->activate();
    }

    QString stripText() const { return banner->strip()->shownText(); }
    bool stripShown() const { return !banner->strip()->isHidden(); }

    // Last, so that it goes before the container and the scheduler.
    std::unique_ptr<OfflineBanner> banner;
};

TEST_F(OfflineBannerTest, UnknownStatusShowsNoStripAndTheContentTakesTheWholeHeight) {
    ASSERT_EQ(container.read(connectivityServiceProvider)->status(), ConnectivityStatus::unknown);
    banner->layout()->activate();
    EXPECT_FALSE(stripShown());
    EXPECT_EQ(banner->shownStripHeight(), 0);
    EXPECT_EQ(banner->content()->geometry(), QRect(0, 0, 600, 400));
}

TEST_F(OfflineBannerTest, OfflineStripShowsTheWaitingChangesAndGrowsFromTheTop) {
    report({K::none});
    ASSERT_TRUE(stripShown());
    EXPECT_EQ(stripText(), QStringLiteral("You are offline  2 changes waiting to sync"));
    EXPECT_EQ(banner->strip()->accessibleName(), stripText());

    QVariantAnimation* animation = banner->heightAnimation();
    ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
    EXPECT_EQ(animation->duration(), 180);
    const int target = banner->targetStripHeight();
    ASSERT_GT(target, 0);
    animation->setCurrentTime(90);
    EXPECT_GT(banner->shownStripHeight(), target / 2) << "ease-out covers more than half by half time";
    EXPECT_LT(banner->shownStripHeight(), target);
    EXPECT_EQ(banner->strip()->geometry().top(), 0) << "anchored at the top while it grows";

    finishAnimation();
    EXPECT_EQ(banner->shownStripHeight(), target);
    EXPECT_EQ(banner->content()->geometry(), QRect(0, target, 600, 400 - target));
}

TEST_F(OfflineBannerTest, BackOnlineShowsForThreeSecondsThenTheStripCloses) {
    report({K::none});
    finishAnimation();
    report({K::wifi});
    ASSERT_TRUE(stripShown());
    EXPECT_EQ(stripText(), QStringLiteral("Back online"));

    scheduler.advance(3s - 1ms);
    EXPECT_EQ(stripText(), QStringLiteral("Back online"));
    scheduler.advance(1ms);
    EXPECT_FALSE(stripShown());
    EXPECT_EQ(banner->targetStripHeight(), 0);
    finishAnimation();
    EXPECT_EQ(banner->shownStripHeight(), 0);
    EXPECT_EQ(banner->content()->geometry().height(), 400);
}

TEST_F(OfflineBannerTest, DroppingAgainWithinTheSecondsShowsOfflineAtOnce) {
    report({K::none});
    report({K::ethernet});
    scheduler.advance(1s);
    report({K::none});
    EXPECT_EQ(stripText(), QStringLiteral("You are offline  2 changes waiting to sync"));
    scheduler.advance(5s);
    EXPECT_EQ(stripText(), QStringLiteral("You are offline  2 changes waiting to sync"));
}

TEST_F(OfflineBannerTest, FollowsTheQueueCountOnlyWhileOffline) {
    EXPECT_FALSE(container.exists(pendingQueueCountProvider)) << "the queue is not started while online";
    report({K::none});
    EXPECT_TRUE(container.exists(pendingQueueCountProvider));
    report({K::wifi});
    EXPECT_FALSE(container.exists(pendingQueueCountProvider));
}

TEST_F(OfflineBannerTest, WithoutAQueueTheStripShowsNoCount) {
    ProviderContainer child{container,
                            {pendingQueueCountProvider.overrideWithValue(AsyncValue<std::size_t>::error(
                                std::make_exception_ptr(std::runtime_error("offline queue not set up"))))}};
    OfflineBanner other(child, scheduler, nullptr);
    report({K::none});
    EXPECT_EQ(other.strip()->shownText(), QStringLiteral("You are offline  Changes will sync when you reconnect"));
}

TEST_F(OfflineBannerTest, GoingAwayWhileBackOnlineLeavesNoTimerBehind) {
    report({K::none});
    report({K::wifi});
    banner.reset();
    scheduler.advance(5s);  // the back-online timer must not reach the destroyed banner
    SUCCEED();
}

class SurvivalSnackBarTest : public OfflineQtTest {
protected:
    void SetUp() override {
        OfflineQtTest::SetUp();
        window->resize(800, 600);
        host = new feedback::SnackBarHostWidget(scheduler, *window);  // owned by the window
        window->show();
        container.read(connectivityServiceProvider);
        settle();
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    feedback::SnackBarHostWidget* host = nullptr;
    offline::SurvivalActionRunner runner = offline::survival(container);
};

TEST_F(SurvivalSnackBarTest, RecoveryWithRetryHasAnActionAndStaysOpen) {
    int retries = 0;
    showRecovery(
        runner, window.get(), std::make_exception_ptr(std::runtime_error("HTTP 429")), [&] { ++retries; },
        offline::RecoveryOperation::ai);
    ASSERT_TRUE(host->isVisible());
    EXPECT_EQ(host->messageLabel()->text(),
              QStringLiteral("AI request is busy: The service is receiving too many requests. Wait a moment and try "
                             "again."));
    ASSERT_FALSE(host->actionButton()->isHidden());
    EXPECT_EQ(host->actionButton()->text(), QStringLiteral("Try again later"));
    scheduler.advance(feedback::kDefaultSnackBarDuration);
    EXPECT_TRUE(host->isVisible()) << "a retry notice does not time out";

    host->actionButton()->click();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(host->isVisible());
}

TEST_F(SurvivalSnackBarTest, RecoveryWithoutRetryClosesByItself) {
    showRecovery(
        runner, window.get(), std::make_exception_ptr(std::runtime_error("File too large")), [] {},
        offline::RecoveryOperation::upload);
    ASSERT_TRUE(host->isVisible());
    EXPECT_EQ(host->messageLabel()->text(),
              QStringLiteral("File is too large: Reduce the file size or split it into smaller parts before trying "
                             "again."));
    EXPECT_TRUE(host->actionButton()->isHidden());
    scheduler.advance(feedback::kDefaultSnackBarDuration);
    EXPECT_FALSE(host->isVisible());
}

TEST_F(SurvivalSnackBarTest, BlockedActionIsExplainedAndRefused) {
    EXPECT_FALSE(showBlockedIfNeeded(runner, window.get(), offline::OfflineActionType::write,
                                     offline::QuorvelOfflineFeature::payments));
    EXPECT_FALSE(host->isVisible());

    report({K::none});
    EXPECT_TRUE(showBlockedIfNeeded(runner, window.get(), offline::OfflineActionType::write,
                                    offline::QuorvelOfflineFeature::payments));
    ASSERT_TRUE(host->isVisible());
    EXPECT_EQ(host->messageLabel()->text(),
              QStringLiteral("Payments require a live connection. Please reconnect before continuing."));
    EXPECT_TRUE(host->actionButton()->isHidden());

    // Refused even where no snack bar can be shown: the caller must still stop.
    QWidget detached;
    EXPECT_TRUE(showBlockedIfNeeded(runner, &detached, offline::OfflineActionType::runRemoteJob,
                                    offline::QuorvelOfflineFeature::ocr));
}

}  // namespace
}  // namespace quorvel::offline_qt

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
