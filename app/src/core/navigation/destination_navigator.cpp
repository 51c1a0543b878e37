#include "core/navigation/destination_navigator.h"

#include "core/navigation/location_text.h"

#include <utility>

namespace quorvel::navigation {

struct DestinationNavigator::Shared {
    NavigatorRouter& router;
    Scheduler& scheduler;
    SelectPlace selectPlace;
    PlaceShown placeShown;
    NextFrame nextFrame;

    std::optional<std::string> readTopPath() const {
        try {
            return router.topPath();
        } catch (...) {
            return std::nullopt;
        }
    }

    bool shows(const std::string& path, const std::optional<ReaderPlace>& place) const {
        if (readTopPath() != path) {
            return false;
        }
        return !place || (placeShown && placeShown(*place));
    }

    // Completes at the next rendered frame or after 50 ms, whichever is first.
    Future<void> waitForFrame() {
        auto promise = std::make_shared<Promise<void>>(scheduler);
        Future<void> done = promise->future();
        const Scheduler::TimerId timer = scheduler.postDelayed(kFrameWait, [promise] { promise->trySetValue(); });
        if (nextFrame) {
            try {
                nextFrame().onComplete([promise, timer, &sched = scheduler](const Outcome<void>&) {
                    if (promise->trySetValue()) {
                        sched.cancel(timer);
                    }
                });
            } catch (...) {
                // Without a frame signal the timer alone ends the wait.
            }
        }
        return done;
    }

    static void settle(const std::shared_ptr<Shared>& self, std::string path, std::optional<ReaderPlace> place,
                       int waits, std::shared_ptr<Promise<NavigationOutcome>> result) {
        const bool reached = self->shows(path, place);
        if (reached || waits == kMaxFrames) {
            result->setValue(NavigationOutcome{reached, self->readTopPath()});
            return;
        }
        self->waitForFrame().onComplete(
            [self, path = std::move(path), place, waits, result](const Outcome<void>&) mutable {
                settle(self, std::move(path), place, waits + 1, std::move(result));
            });
    }
};

DestinationNavigator::DestinationNavigator(NavigatorRouter& router, Scheduler& scheduler, SelectPlace selectPlace,
                                           PlaceShown placeShown, NextFrame nextFrame)
    : shared_(std::make_shared<Shared>(
          Shared{router, scheduler, std::move(selectPlace), std::move(placeShown), std::move(nextFrame)})) {}

std::optional<std::string> DestinationNavigator::topPath() const { return shared_->readTopPath(); }

Future<NavigationOutcome> DestinationNavigator::open(const AppDestination& destination,
                                                     DestinationOpenOptions options) {
    const std::string location = options.location ? *options.location : destination.location(options.param);
    const std::string path = locationPath(location);
    const std::optional<std::string> top = shared_->readTopPath();
    const bool noExtra = options.extra.isNone();
    NavigatorRouter& router = shared_->router;

    if (!destination.place) {
        if (top == path && noExtra) {
            // Already there.
        } else if (options.panelPath && top == options.panelPath && options.below == path && noExtra &&
                   router.canPop()) {
            // The wanted page lies right under the panel on top.
            router.pop();
        } else if (destination.mode == DestinationMode::go) {
            router.go(location, options.extra);
        } else {
            router.push(location, options.extra);
        }
    } else {
        if (shared_->selectPlace) {
            shared_->selectPlace(*destination.place);
        }
        if (top != path) {
            router.go(path, {});
        }
    }

    auto result = std::make_shared<Promise<NavigationOutcome>>(shared_->scheduler);
    Future<NavigationOutcome> outcome = result->future();
    Shared::settle(shared_, path, destination.place, 0, std::move(result));
    return outcome;
}

}  // namespace quorvel::navigation
