#pragma once

// The desktop boot splash as a headless state machine: it covers the first moments of the app,
// then fades once the first frame is on screen and the minimum time has passed, or at the
// latest when the maximum time is reached. All timers run on the injected Scheduler.

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "core/async/scheduler.h"

namespace quorvel::shell {

// Set in the environment of automated UI test runs, where the splash would only get in the way.
inline constexpr std::string_view kTestHarnessVariable = "QUORVEL_UNDER_TEST";

// False when `testHarnessValue` (the variable's value, null when unset) is present.
bool bootSplashEnabledFor(const char* testHarnessValue);
// Process-wide, read from the environment once on first use.
bool desktopBootSplashEnabled();

struct BootSplashTimings {
    std::chrono::milliseconds minimumDisplay{1400};
    std::chrono::milliseconds maximumDisplay{3200};
    std::chrono::milliseconds fade{420};
};

// Period of one turn of the dot ring.
inline constexpr std::chrono::milliseconds kBootRingPeriod{2200};

enum class BootSplashPhase { showing, fading, dismissed };

class BootSplashController {
public:
    // `onChanged` runs after each phase change.
    BootSplashController(Scheduler& scheduler, bool enabled, BootSplashTimings timings = {},
                         std::function<void()> onChanged = {});
    BootSplashController(const BootSplashController&) = delete;
    BootSplashController& operator=(const BootSplashController&) = delete;
    // Cancels every pending timer; nothing runs after this.
    ~BootSplashController();

    // Disabled: dismissed at once, no timers. Enabled: starts both display timers. Once only.
    void start();
    // The first frame after start has been drawn.
    void firstFrameShown();

    BootSplashPhase phase() const { return phase_; }
    // 1 while showing, falling linearly to 0 over the fade, 0 once dismissed.
    double opacity() const;
    // While anything of the splash is visible, pointer input must not reach the app below.
    bool absorbsInput() const { return phase_ != BootSplashPhase::dismissed; }
    std::optional<Scheduler::TimePoint> fadeStartedAt() const { return fadeStart_; }
    // The dot ring's value (0..1, repeating) at the scheduler's current time.
    double ringValue() const;
    // Time since start(), for the face's entrance motion.
    Scheduler::Duration sinceStart() const { return scheduler_.now() - startedAt_; }

private:
    void tryFinish();
    void finish();
    void setPhase(BootSplashPhase phase);
    void cancelTimers();

    Scheduler& scheduler_;
    bool enabled_;
    BootSplashTimings timings_;
    std::function<void()> onChanged_;
    BootSplashPhase phase_ = BootSplashPhase::showing;
    bool started_ = false;
    bool firstFrameShown_ = false;
    bool minimumElapsed_ = false;
    Scheduler::TimePoint startedAt_{};
    std::optional<Scheduler::TimePoint> fadeStart_;
    Scheduler::TimerId minimumTimer_ = 0;
    Scheduler::TimerId maximumTimer_ = 0;
    Scheduler::TimerId fadeTimer_ = 0;
};

}  // namespace quorvel::shell
