#include "core/router/deferred_route_gate.h"

#include <algorithm>
#include <utility>

namespace quorvel::router {

RouteBuilder deferredRouteBuilder(DeferredLibraries libraries, RouteBuilder builder, DeferredBuilderOptions options) {
    std::vector<std::string> wrappers;
    for (const DeferredRouteLibrary& library : libraries) {
        wrappers.push_back(std::string(kDeferredWrapperPrefix) + library.declarationName());
    }
    if (options.documentFonts) {
        wrappers.emplace_back(kDocumentFontsWrapper);
    }
    return [wrappers = std::move(wrappers), builder = std::move(builder)](const RouteState& state) {
        ScreenSpec screen = builder(state);
        screen.wrappers.insert(screen.wrappers.begin(), wrappers.begin(), wrappers.end());
        return screen;
    };
}

DeferredRequirements deferredRequirements(const ScreenSpec& page) {
    DeferredRequirements requirements;
    for (const std::string& wrapper : page.wrappers) {
        if (wrapper.starts_with(kDeferredWrapperPrefix)) {
            requirements.libraries.push_back(wrapper.substr(kDeferredWrapperPrefix.size()));
        } else if (wrapper == kDocumentFontsWrapper) {
            requirements.documentFonts = true;
        }
    }
    return requirements;
}

DeferredRouteGate::DeferredRouteGate(Scheduler& scheduler, DeferredRouteRegistry& registry, ScreenSpec screen,
                                     std::function<void()> onChanged, FontsReady fontsReady)
    : scheduler_(scheduler),
      registry_(registry),
      screen_(std::move(screen)),
      onChanged_(std::move(onChanged)),
      fontsReady_(std::move(fontsReady)) {}

DeferredRouteGate::~DeferredRouteGate() {
    alive_->value = false;
}

void DeferredRouteGate::start() {
    const std::uint64_t attempt = ++attempt_;
    status_ = Status::loading;
    const DeferredRequirements requirements = deferredRequirements(screen_);

    std::vector<DeferredRouteLibrary*> libraries;
    bool unknown = false;
    for (const std::string& name : requirements.libraries) {
        DeferredRouteLibrary* library = registry_.find(name);
        if (library == nullptr) {
            unknown = true;
        } else {
            libraries.push_back(library);
        }
    }
    if (unknown) {
        status_ = Status::failed;
        return;
    }
    // Everything there already: the screen shows in the same frame, without a blank page.
    const bool allLoaded = std::all_of(libraries.begin(), libraries.end(),
                                       [](const DeferredRouteLibrary* library) { return library->isLoaded(); });
    if (allLoaded && !requirements.documentFonts) {
        status_ = Status::ready;
        return;
    }

    std::vector<Future<void>> tasks;
    for (DeferredRouteLibrary* library : libraries) {
        tasks.push_back(library->load(scheduler_));
    }
    if (requirements.documentFonts && fontsReady_) {
        // Fonts that are late or fail do not keep the page from showing.
        tasks.push_back(fontsReady_(scheduler_).recover([](std::exception_ptr) {}).timeout(kDocumentFontsTimeout, [] {}));
    }

    struct Wait {
        std::size_t remaining;
        bool failed = false;
    };
    auto wait = std::make_shared<Wait>(Wait{tasks.size()});
    if (tasks.empty()) {
        status_ = Status::ready;
        return;
    }
    std::weak_ptr<Alive> alive = alive_;
    for (auto& task : tasks) {
        task.onComplete([this, alive, attempt, wait](const Outcome<void>& outcome) {
            if (!outcome.ok()) {
                wait->failed = true;
            }
            if (--wait->remaining > 0) {
                return;
            }
            const auto gate = alive.lock();
            if (!gate || !gate->value || attempt != attempt_) {
                return;
            }
            status_ = wait->failed ? Status::failed : Status::ready;
            if (onChanged_) {
                onChanged_();
            }
        });
    }
}

ScreenSpec DeferredRouteGate::view() const {
    ScreenSpec page;
    switch (status_) {
        case Status::loading:
            page.screen = std::string(kDeferredLoadingScreen);
            return page;
        case Status::ready:
            return screen_;
        case Status::failed:
            page.screen = std::string(kDeferredFailureScreen);
            page.parameters = {{"title", std::string(kDeferredFailureTitle)},
                               {"message", std::string(kDeferredFailureMessage)},
                               {"action", std::string(kDeferredRetryLabel)}};
            return page;
    }
    return page;
}

}  // namespace quorvel::router
