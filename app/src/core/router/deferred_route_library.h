#pragma once

// Deferred screen libraries: one object per screen module that a route loads before it builds
// its screen, the registry of all of them, and the background preload.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::router {

class DeferredRouteRegistry;

class DeferredRouteLibrary {
public:
    // Starts loading the module; the future completes when its code can be used, or fails.
    using Loader = std::function<Future<void>(Scheduler&)>;

    // The loader of a module compiled into the application: complete at once.
    static Loader compiledIn();

    DeferredRouteLibrary(std::string name, Loader loader);
    DeferredRouteLibrary(const DeferredRouteLibrary&) = delete;
    DeferredRouteLibrary& operator=(const DeferredRouteLibrary&) = delete;

    // The module's file stem, such as "landing_screen"; used in log lines.
    const std::string& name() const { return name_; }
    // The declaration name: the stem in lower camel case followed by "Lib" ("landingScreenLib").
    const std::string& declarationName() const { return declarationName_; }
    bool isLoaded() const { return state_->loaded; }

    // Complete at once when loaded; else the one shared load in progress, or a new one. A failed
    // load logs "Deferred route library "<name>" failed to load" and lets the next call start
    // afresh.
    Future<void> load(Scheduler& scheduler);

private:
    std::string name_;
    std::string declarationName_;
    Loader loader_;
    // Shared with the completion of a load, which may outlive the library.
    struct LoadState {
        bool loaded = false;
        std::optional<Future<void>> pending;
    };
    std::shared_ptr<LoadState> state_ = std::make_shared<LoadState>();
};

// Every library declared, in declaration order; libraries are never removed and keep their
// addresses for the registry's life.
class DeferredRouteRegistry {
public:
    // The registry of the application's screen libraries: process-wide, created on first use,
    // kept for the process.
    static DeferredRouteRegistry& shared();

    DeferredRouteRegistry() = default;
    DeferredRouteRegistry(const DeferredRouteRegistry&) = delete;
    DeferredRouteRegistry& operator=(const DeferredRouteRegistry&) = delete;

    // Creates a library and appends it.
    DeferredRouteLibrary& declare(std::string name, DeferredRouteLibrary::Loader loader);
    // The library with that declaration name, or null.
    DeferredRouteLibrary* find(std::string_view declarationName) const;
    std::vector<DeferredRouteLibrary*> all() const;
    std::size_t size() const { return libraries_.size(); }

    // Loads every library at once, in registry order; completes (never fails) when each load has
    // finished or failed.
    Future<void> preloadAll(Scheduler& scheduler);

private:
    std::deque<std::unique_ptr<DeferredRouteLibrary>> libraries_;
};

// "landing_screen" -> "landingScreenLib".
std::string deferredDeclarationName(std::string_view stem);

}  // namespace quorvel::router
