#pragma once

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/navigation/app_destination.h"
#include "core/router/route_types.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorvel::navigation {

// The router operations the navigator uses. The router assembly adapts the application router to
// it, which keeps this library free of a dependency on the router engine.
class NavigatorRouter {
public:
    virtual ~NavigatorRouter() = default;
    // The path of the top route; none when there is no route yet. May throw.
    virtual std::optional<std::string> topPath() const = 0;
    // Replaces the page stack with the location.
    virtual void go(const std::string& location, const router::RouteExtra& extra) = 0;
    // Puts the location on top of the page stack.
    virtual void push(const std::string& location, const router::RouteExtra& extra) = 0;
    virtual bool canPop() const = 0;
    virtual void pop() = 0;
};

struct NavigationOutcome {
    bool reached = false;  // the top route shows the destination, and its reader start view if any
    std::optional<std::string> topPath;

    bool operator==(const NavigationOutcome&) const = default;
};

struct DestinationOpenOptions {
    std::optional<std::string> location = std::nullopt;  // the exact location; else the destination's own
    std::optional<std::string> param = std::nullopt;     // the value for the destination's own location
    router::RouteExtra extra = {};                       // handed to the screen with the route
    std::optional<std::string> panelPath = std::nullopt; // a panel that may be on top of the wanted page…
    std::optional<std::string> below = std::nullopt;     // …and the path of the page underneath it
};

// Opens destinations through the router and waits, frame by frame, until the screen shows them,
// so that a caller such as the document agent reports success only once the place is on screen.
// It checks no availability: callers judge the destination first.
class DestinationNavigator {
public:
    // Frames to wait for the screen, each wait ending at the next rendered frame or after 50 ms.
    static constexpr int kMaxFrames = 40;
    static constexpr std::chrono::milliseconds kFrameWait{50};

    using SelectPlace = std::function<void(ReaderPlace)>;
    using PlaceShown = std::function<bool(ReaderPlace)>;
    // Completes at the end of the next rendered frame; may be empty (then every wait is 50 ms).
    using NextFrame = std::function<Future<void>()>;

    // The router and the scheduler must outlive the navigator and every open() in flight.
    DestinationNavigator(NavigatorRouter& router, Scheduler& scheduler, SelectPlace selectPlace, PlaceShown placeShown,
                         NextFrame nextFrame = {});

    // Completes once the screen has settled (or after 40 waits); never fails.
    Future<NavigationOutcome> open(const AppDestination& destination, DestinationOpenOptions options = {});

    // The router's top path; none when there is none or reading it fails.
    std::optional<std::string> topPath() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace quorvel::navigation
