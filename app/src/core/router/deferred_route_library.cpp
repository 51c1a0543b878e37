#include "core/router/deferred_route_library.h"

#include <exception>
#include <utility>

#include "core/async/when_all.h"
#include "core/logging/app_logger.h"

namespace quorvel::router {
namespace {

Future<void> completedFuture(Scheduler& scheduler) {
    Promise<void> promise(scheduler);
    promise.setValue();
    return promise.future();
}

std::string describeFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

std::string deferredDeclarationName(std::string_view stem) {
    std::string name;
    bool upperNext = false;
    for (char c : stem) {
        if (c == '_') {
            upperNext = true;
            continue;
        }
        if (upperNext && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        upperNext = false;
        name += c;
    }
    return name + "Lib";
}

DeferredRouteLibrary::Loader DeferredRouteLibrary::compiledIn() {
    return [](Scheduler& scheduler) { return completedFuture(scheduler); };
}

DeferredRouteLibrary::DeferredRouteLibrary(std::string name, Loader loader)
    : name_(std::move(name)), declarationName_(deferredDeclarationName(name_)), loader_(std::move(loader)) {}

Future<void> DeferredRouteLibrary::load(Scheduler& scheduler) {
    if (state_->loaded) {
        return completedFuture(scheduler);
    }
    if (state_->pending) {
        return *state_->pending;
    }
    Future<void> started;
    try {
        started = loader_ ? loader_(scheduler) : completedFuture(scheduler);
    } catch (...) {
        Promise<void> failed(scheduler);
        failed.setException(std::current_exception());
        started = failed.future();
    }
    auto promise = std::make_shared<Promise<void>>(scheduler);
    state_->pending = promise->future();
    started.onComplete([state = state_, promise, name = name_](const Outcome<void>& outcome) {
        if (outcome.ok()) {
            state->loaded = true;
            promise->setValue();
            return;
        }
        state->pending.reset();
        AppLogger::w("Deferred route library \"" + name + "\" failed to load", describeFailure(outcome.failure()));
        promise->setException(outcome.failure());
    });
    return *state_->pending;
}

DeferredRouteRegistry& DeferredRouteRegistry::shared() {
    static DeferredRouteRegistry registry;
    return registry;
}

DeferredRouteLibrary& DeferredRouteRegistry::declare(std::string name, DeferredRouteLibrary::Loader loader) {
    libraries_.push_back(std::make_unique<DeferredRouteLibrary>(std::move(name), std::move(loader)));
    return *libraries_.back();
}

DeferredRouteLibrary* DeferredRouteRegistry::find(std::string_view declarationName) const {
    for (const auto& library : libraries_) {
        if (library->declarationName() == declarationName) {
            return library.get();
        }
    }
    return nullptr;
}

std::vector<DeferredRouteLibrary*> DeferredRouteRegistry::all() const {
    std::vector<DeferredRouteLibrary*> libraries;
    libraries.reserve(libraries_.size());
    for (const auto& library : libraries_) {
        libraries.push_back(library.get());
    }
    return libraries;
}

Future<void> DeferredRouteRegistry::preloadAll(Scheduler& scheduler) {
    std::vector<Future<void>> loads;
    for (const auto& library : libraries_) {
        loads.push_back(library->load(scheduler).recover([](std::exception_ptr) {}));
    }
    return whenAll(scheduler, std::move(loads));
}

}  // namespace quorvel::router
