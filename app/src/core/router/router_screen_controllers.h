#pragma once

// The logic of the router's screens that runs on time: the splash delay that completes the
// splash animation, and the error screen's delayed move to the sign-in page.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/async/scheduler.h"
#include "core/async/subscription.h"
#include "core/router/router_screens.h"

namespace quorvel::router {

inline constexpr std::chrono::milliseconds kSplashDelay{1400};
inline constexpr std::chrono::milliseconds kErrorRedirectDelay{300};

// The application-wide "splash animation complete" value: false until the splash screen sets it,
// then true for the rest of the process. Listeners hear of the one change.
class SplashAnimationFlag {
public:
    // Process-wide, created on first use with the value false.
    static SplashAnimationFlag& shared();

    bool value() const { return value_; }
    // Sets the flag; only the first call changes it and notifies.
    void complete();
    // Called (synchronously) when the value changes; cancelling removes the listener.
    Subscription addListener(std::function<void()> listener);

private:
    struct Listener {
        std::uint64_t id;
        std::function<void()> callback;
    };
    bool value_ = false;
    std::uint64_t nextId_ = 1;
    std::vector<Listener> listeners_;
};

// The splash screen: when shown, starts the splash delay; at its end, if still shown, completes
// the splash animation flag (which makes the router redirect again).
class SplashScreenController {
public:
    SplashScreenController(Scheduler& scheduler, SplashAnimationFlag& flag);
    SplashScreenController(const SplashScreenController&) = delete;
    SplashScreenController& operator=(const SplashScreenController&) = delete;
    ~SplashScreenController();

    void shown();
    // The screen left the view; the pending delay no longer does anything.
    void hidden();

private:
    Scheduler& scheduler_;
    SplashAnimationFlag& flag_;
    Scheduler::TimerId timer_ = 0;
};

// The error redirect screen: when shown, waits kErrorRedirectDelay and then, if still shown,
// replaces the location with "/login".
class ErrorRedirectController {
public:
    using Replace = std::function<void(const std::string& location)>;
    ErrorRedirectController(Scheduler& scheduler, Replace replace);
    ErrorRedirectController(const ErrorRedirectController&) = delete;
    ErrorRedirectController& operator=(const ErrorRedirectController&) = delete;
    ~ErrorRedirectController();

    void shown();
    void hidden();

private:
    Scheduler& scheduler_;
    Replace replace_;
    Scheduler::TimerId timer_ = 0;
};

}  // namespace quorvel::router
