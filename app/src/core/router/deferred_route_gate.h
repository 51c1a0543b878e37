#pragma once

// The gate a route with deferred screen libraries shows until they are loaded, as a headless
// controller: loading (blank page), ready (the route's screen) or failed ("Try again" page).
//
// deferredRouteBuilder builds the route's screen description at once (it is only data) and
// puts one wrapper "deferred:<declarationName>" per library in front of its wrappers, then
// "documentFonts" when the route waits for the document fonts. Whoever shows the screen runs a
// DeferredRouteGate for it; the gate is ready at once when every library is loaded.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/router/deferred_route_library.h"
#include "core/router/route_types.h"

namespace quorvel::router {

inline constexpr std::string_view kDeferredWrapperPrefix = "deferred:";
inline constexpr std::string_view kDocumentFontsWrapper = "documentFonts";
// Longest wait for the document fonts; running out counts as ready.
inline constexpr std::chrono::seconds kDocumentFontsTimeout{6};

// Screens the gate shows while loading and after a failure.
inline constexpr std::string_view kDeferredLoadingScreen = "DeferredRouteLoading";
inline constexpr std::string_view kDeferredFailureScreen = "DeferredRouteFailure";
inline constexpr std::string_view kDeferredFailureTitle = "This page could not be loaded";
inline constexpr std::string_view kDeferredFailureMessage =
    "Check your connection and try again. If Quorvel was just updated, reloading fetches the new version.";
inline constexpr std::string_view kDeferredRetryLabel = "Try again";

using DeferredLibraries = std::vector<std::reference_wrapper<DeferredRouteLibrary>>;

struct DeferredBuilderOptions {
    bool documentFonts = false;
};

// The route builder a route table registers for a screen from deferred libraries.
RouteBuilder deferredRouteBuilder(DeferredLibraries libraries, RouteBuilder builder, DeferredBuilderOptions options = {});

// The libraries ("deferred:" wrappers) and the fonts flag of a built screen.
struct DeferredRequirements {
    std::vector<std::string> libraries;  // declaration names, in order
    bool documentFonts = false;
    bool empty() const { return libraries.empty() && !documentFonts; }
};
DeferredRequirements deferredRequirements(const ScreenSpec& page);

class DeferredRouteGate {
public:
    enum class Status { loading, ready, failed };

    // Completes when the document fonts are ready (at once on the desktop).
    using FontsReady = std::function<Future<void>(Scheduler&)>;

    // `screen` is what the route built; its "deferred:" wrappers name libraries of `registry` (an
    // unknown name counts as a failed load). `onChanged` runs after each status change.
    DeferredRouteGate(Scheduler& scheduler, DeferredRouteRegistry& registry, ScreenSpec screen,
                      std::function<void()> onChanged = {}, FontsReady fontsReady = {});
    DeferredRouteGate(const DeferredRouteGate&) = delete;
    DeferredRouteGate& operator=(const DeferredRouteGate&) = delete;
    // A gate that goes away ignores the loads it started; they go on and record their outcome.
    ~DeferredRouteGate();

    // Starts loading (status loading), or is ready at once when everything is loaded.
    void start();
    // The failure page's "Try again": starts again; loaded libraries complete at once.
    void retry() { start(); }

    Status status() const { return status_; }
    // The screen to show: blank loading page, the route's screen, or the failure page.
    ScreenSpec view() const;

private:
    struct Alive {
        bool value = true;
    };

    Scheduler& scheduler_;
    DeferredRouteRegistry& registry_;
    ScreenSpec screen_;
    std::function<void()> onChanged_;
    FontsReady fontsReady_;
    Status status_ = Status::loading;
    std::uint64_t attempt_ = 0;
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

}  // namespace quorvel::router
