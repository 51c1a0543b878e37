#include "shared/shell/boot_splash_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "core/async/manual_scheduler.h"

namespace quorvel::shell {
namespace {

using namespace std::chrono_literals;

class BootSplashControllerTest : public ::testing::Test {
protected:
    Scheduler::Duration sinceStart() const { return scheduler_.now() - ManualScheduler::kStartTime; }

    ManualScheduler scheduler_;
    int changes_ = 0;
};

struct FirstFrameCase {
    const char* name;
    std::optional<std::chrono::milliseconds> firstFrameAt;
    std::chrono::milliseconds fadeStartsAt;
};

TEST_F(BootSplashControllerTest, FadeStartsWhenFirstFrameAndMinimumTimeAreBothThereOrAtTheMaximum) {
    const FirstFrameCase cases[] = {
        {"early frame waits for the minimum", 300ms, 1400ms},
        {"late frame ends it at once", 2000ms, 2000ms},
        {"no frame ends at the maximum", std::nullopt, 3200ms},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ManualScheduler scheduler;
        BootSplashController splash(scheduler, true);
        splash.start();
        const auto at = [](std::chrono::milliseconds t) { return ManualScheduler::kStartTime + t; };
        const bool frameBeforeFade = row.firstFrameAt && *row.firstFrameAt < row.fadeStartsAt;
        if (frameBeforeFade) {
            scheduler.advanceTo(at(*row.firstFrameAt));
            splash.firstFrameShown();
        }
        scheduler.advanceTo(at(row.fadeStartsAt - 1ms));
        EXPECT_EQ(splash.phase(), BootSplashPhase::showing);
        scheduler.advanceTo(at(row.fadeStartsAt));
        if (row.firstFrameAt && !frameBeforeFade) {
            splash.firstFrameShown();
        }
        EXPECT_EQ(splash.phase(), BootSplashPhase::fading);
        ASSERT_TRUE(splash.fadeStartedAt().has_value());
        EXPECT_EQ(*splash.fadeStartedAt(), ManualScheduler::kStartTime + row.fadeStartsAt);
        scheduler.advance(419ms);
        EXPECT_TRUE(splash.absorbsInput());
        scheduler.advance(1ms);
        EXPECT_EQ(splash.phase(), BootSplashPhase::dismissed);
        EXPECT_FALSE(splash.absorbsInput());
        EXPECT_EQ(scheduler.pendingCount(), 0u);
    }
}

TEST_F(BootSplashControllerTest, OpacityFallsLinearlyOverTheFade) {
    BootSplashController splash(scheduler_, true);
    splash.start();
    splash.firstFrameShown();
    scheduler_.advance(1400ms);
    EXPECT_DOUBLE_EQ(splash.opacity(), 1.0);
    scheduler_.advance(210ms);
    EXPECT_NEAR(splash.opacity(), 0.5, 1e-9);
    scheduler_.advance(210ms);
    EXPECT_DOUBLE_EQ(splash.opacity(), 0.0);
}

TEST_F(BootSplashControllerTest, RacingFinishersStartOneFade) {
    BootSplashController splash(scheduler_, true, {}, [this] { ++changes_; });
    splash.start();
    scheduler_.advance(1400ms);
    splash.firstFrameShown();
    splash.firstFrameShown();
    EXPECT_EQ(changes_, 1);
    scheduler_.runAll();
    EXPECT_EQ(changes_, 2);
    EXPECT_EQ(sinceStart(), 1400ms + 420ms);
}

TEST_F(BootSplashControllerTest, DisabledStartsDismissedWithoutTimers) {
    EXPECT_FALSE(bootSplashEnabledFor("1"));
    EXPECT_FALSE(bootSplashEnabledFor(""));
    EXPECT_TRUE(bootSplashEnabledFor(nullptr));

    BootSplashController splash(scheduler_, false);
    splash.start();
    EXPECT_EQ(splash.phase(), BootSplashPhase::dismissed);
    EXPECT_FALSE(splash.absorbsInput());
    EXPECT_EQ(scheduler_.pendingCount(), 0u);
}

TEST_F(BootSplashControllerTest, DisposingCancelsTimersWhileShowingAndWhileFading) {
    {
        BootSplashController splash(scheduler_, true);
        splash.start();
        EXPECT_EQ(scheduler_.pendingCount(), 2u);
    }
    EXPECT_EQ(scheduler_.pendingCount(), 0u);
    {
        BootSplashController splash(scheduler_, true);
        splash.start();
        scheduler_.advance(3200ms);
        EXPECT_EQ(splash.phase(), BootSplashPhase::fading);
    }
    EXPECT_EQ(scheduler_.pendingCount(), 0u);
    EXPECT_NO_THROW(scheduler_.runAll());
}

TEST_F(BootSplashControllerTest, RingValueRepeatsEveryPeriod) {
    BootSplashController splash(scheduler_, true);
    splash.start();
    scheduler_.advance(1100ms);
    EXPECT_NEAR(splash.ringValue(), 0.5, 1e-9);
    scheduler_.advance(2200ms);
    EXPECT_NEAR(splash.ringValue(), 0.5, 1e-9);
}

}  // namespace
}  // namespace quorvel::shell
