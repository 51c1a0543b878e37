#include "shared/shell/boot_splash_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quorvel::shell {

bool bootSplashEnabledFor(const char* testHarnessValue) { return testHarnessValue == nullptr; }

bool desktopBootSplashEnabled() {
    static const bool enabled = bootSplashEnabledFor(std::getenv(std::string(kTestHarnessVariable).c_str()));
    return enabled;
}

BootSplashController::BootSplashController(Scheduler& scheduler, bool enabled, BootSplashTimings timings,
                                           std::function<void()> onChanged)
    : scheduler_(scheduler), enabled_(enabled), timings_(timings), onChanged_(std::move(onChanged)) {}

BootSplashController::~BootSplashController() {
    cancelTimers();
    if (fadeTimer_ != 0) {
        scheduler_.cancel(fadeTimer_);
    }
}

void BootSplashController::start() {
    if (started_) {
        return;
    }
    started_ = true;
    startedAt_ = scheduler_.now();
    if (!enabled_) {
        setPhase(BootSplashPhase::dismissed);
        return;
    }
    minimumTimer_ = scheduler_.postDelayed(timings_.minimumDisplay, [this] {
        minimumTimer_ = 0;
        minimumElapsed_ = true;
        tryFinish();
    });
    maximumTimer_ = scheduler_.postDelayed(timings_.maximumDisplay, [this] {
        maximumTimer_ = 0;
        finish();
    });
}

void BootSplashController::firstFrameShown() {
    if (!started_ || firstFrameShown_) {
        return;
    }
    firstFrameShown_ = true;
    tryFinish();
}

void BootSplashController::tryFinish() {
    if (firstFrameShown_ && minimumElapsed_) {
        finish();
    }
}

void BootSplashController::finish() {
    // The minimum timer, the first frame and the maximum timer may all get here.
    if (phase_ != BootSplashPhase::showing) {
        return;
    }
    cancelTimers();
    fadeStart_ = scheduler_.now();
    setPhase(BootSplashPhase::fading);
    fadeTimer_ = scheduler_.postDelayed(timings_.fade, [this] {
        fadeTimer_ = 0;
        setPhase(BootSplashPhase::dismissed);
    });
}

double BootSplashController::opacity() const {
    switch (phase_) {
    case BootSplashPhase::showing:
        return 1.0;
    case BootSplashPhase::dismissed:
        return 0.0;
    case BootSplashPhase::fading:
        break;
    }
    const double elapsed = std::chrono::duration<double, std::milli>(scheduler_.now() - *fadeStart_).count();
    const double total = std::chrono::duration<double, std::milli>(timings_.fade).count();
    return total <= 0.0 ? 0.0 : std::clamp(1.0 - elapsed / total, 0.0, 1.0);
}

double BootSplashController::ringValue() const {
    const double elapsed = std::chrono::duration<double, std::milli>(scheduler_.now() - startedAt_).count();
    const double period = std::chrono::duration<double, std::milli>(kBootRingPeriod).count();
    const double value = std::fmod(elapsed / period, 1.0);
    return value < 0.0 ? value + 1.0 : value;
}

void BootSplashController::setPhase(BootSplashPhase phase) {
    phase_ = phase;
    if (onChanged_) {
        onChanged_();
    }
}

void BootSplashController::cancelTimers() {
    if (minimumTimer_ != 0) {
        scheduler_.cancel(minimumTimer_);
        minimumTimer_ = 0;
    }
    if (maximumTimer_ != 0) {
        scheduler_.cancel(maximumTimer_);
        maximumTimer_ = 0;
    }
}

}  // namespace quorvel::shell
