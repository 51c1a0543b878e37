#include "core/router/router_screen_controllers.h"

#include <algorithm>
#include <utility>

namespace quorvel::router {

SplashAnimationFlag& SplashAnimationFlag::shared() {
    static SplashAnimationFlag flag;
    return flag;
}

void SplashAnimationFlag::complete() {
    if (value_) {
        return;
    }
    value_ = true;
    // Copy: a listener may remove itself (or others) while being told.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener.callback();
    }
}

Subscription SplashAnimationFlag::addListener(std::function<void()> listener) {
    const std::uint64_t id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return Subscription([this, id] {
        std::erase_if(listeners_, [id](const Listener& entry) { return entry.id == id; });
    });
}

SplashScreenController::SplashScreenController(Scheduler& scheduler, SplashAnimationFlag& flag)
    : scheduler_(scheduler), flag_(flag) {}

SplashScreenController::~SplashScreenController() {
    hidden();
}

void SplashScreenController::shown() {
    if (timer_ != 0) {
        return;
    }
    timer_ = scheduler_.postDelayed(kSplashDelay, [this] {
        timer_ = 0;
        flag_.complete();
    });
}

void SplashScreenController::hidden() {
    if (timer_ != 0) {
        scheduler_.cancel(timer_);
        timer_ = 0;
    }
}

ErrorRedirectController::ErrorRedirectController(Scheduler& scheduler, Replace replace)
    : scheduler_(scheduler), replace_(std::move(replace)) {}

ErrorRedirectController::~ErrorRedirectController() {
    hidden();
}

void ErrorRedirectController::shown() {
    if (timer_ != 0) {
        return;
    }
    timer_ = scheduler_.postDelayed(kErrorRedirectDelay, [this] {
        timer_ = 0;
        // Navigating usually replaces the screen that owns this controller: call a copy.
        const Replace replace = replace_;
        replace(std::string(kErrorRedirectTarget));
    });
}

void ErrorRedirectController::hidden() {
    if (timer_ != 0) {
        scheduler_.cancel(timer_);
        timer_ = 0;
    }
}

}  // namespace quorvel::router
