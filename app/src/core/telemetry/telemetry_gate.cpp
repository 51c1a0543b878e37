#include "core/telemetry/telemetry_gate.h"

#include <deque>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/logging/crash_scrub.h"
#include "core/telemetry/telemetry_errors.h"

namespace quorvel {

namespace {

constexpr std::string_view kRestoreFailedLog = "Telemetry: the stored privacy choice could not be read: ";
constexpr std::string_view kApplyFailedLog = "Telemetry: applying the privacy choice failed: ";

std::string valueText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>()
                             : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string usageDetail(const std::optional<TelemetryParameters>& parameters) {
    if (!parameters || parameters->empty()) {
        return "{}";
    }
    std::string detail;
    for (const auto& [key, value] : *parameters) {
        if (!detail.empty()) {
            detail += '\n';
        }
        detail += key + ": " + valueText(value);
    }
    return detail;
}

ScrubbedError scrubbedErrorOf(const std::exception_ptr& error) {
    if (!error) {
        return ScrubbedError("unknown", "unknown error");
    }
    try {
        std::rethrow_exception(error);
    } catch (const ScrubbedError& scrubbed) {
        return scrubbed;
    } catch (const std::exception& e) {
        return ScrubbedError(e);
    } catch (const std::string& text) {
        return ScrubbedError("std::string", text);
    } catch (const char* text) {
        return ScrubbedError("const char*", text != nullptr ? text : "");
    } catch (...) {
        return ScrubbedError("unknown", "unknown error");
    }
}

// Calls `start` and turns a synchronous throw into a failed future.
template <class T, class F>
Future<T> guarded(Scheduler& scheduler, F&& start) {
    try {
        return start();
    } catch (...) {
        return makeFailedFuture<T>(scheduler, std::current_exception());
    }
}

TelemetryGate* sharedGate = nullptr;

}  // namespace

struct TelemetryGate::Core {
    Core(Scheduler& s, std::unique_ptr<TelemetryConsentStore> consentStore, const WallClock& wallClock,
         AppLogger& appLogger)
        : scheduler(s),
          store(std::move(consentStore)),
          clock(wallClock),
          logger(appLogger),
          changes(s),
          sentChanges(s),
          applyChain(makeReadyFuture(s)) {}

    bool crashReportsAllowed() const {
        return state.effective() != TelemetryLevel::off && backend != nullptr && backend->supportsCrashReports();
    }
    bool usageEventsAllowed() const {
        return state.effective() == TelemetryLevel::usage && backend != nullptr && backend->supportsUsageEvents();
    }

    void setState(TelemetryConsentState next, const std::shared_ptr<Core>& self) {
        if (next == state) {
            return;
        }
        state = std::move(next);
        if (!changes.isClosed()) {
            changes.add(state);
        }
        scheduleApply(self);
    }

    void scheduleApply(const std::shared_ptr<Core>& self) {
        std::weak_ptr<Core> weak = self;
        Scheduler& s = scheduler;
        applyChain = applyChain
                         .then([weak, &s]() -> Future<void> {
                             const auto core = weak.lock();
                             return core ? core->apply() : makeReadyFuture(s);
                         })
                         .recover([weak](std::exception_ptr error) {
                             if (const auto core = weak.lock()) {
                                 core->logger.warning(std::string(kApplyFailedLog) + telemetryErrorText(error));
                             }
                         });
    }

    Future<void> apply() {
        if (backend == nullptr || !state.choiceRestored || !state.policyResolved) {
            return makeReadyFuture(scheduler);
        }
        // The backend's own failure is not ours to report.
        return guarded<void>(scheduler, [&] { return backend->setCrashCollectionEnabled(crashReportsAllowed()); })
            .recover([](std::exception_ptr) {});
    }

    void remember(TelemetrySentKind kind, std::string title, std::string detail) {
        sent.push_front(TelemetrySentItem{clock.now(), kind, std::move(title), std::move(detail)});
        while (sent.size() > kMaxSentItems) {
            sent.pop_back();
        }
        if (!sentChanges.isClosed()) {
            sentChanges.add(std::monostate{});
        }
    }

    Scheduler& scheduler;
    std::unique_ptr<TelemetryConsentStore> store;
    std::unique_ptr<TelemetryBackend> backend;
    const WallClock& clock;
    AppLogger& logger;
    TelemetryConsentState state;
    StreamController<TelemetryConsentState> changes;
    std::deque<TelemetrySentItem> sent;
    StreamController<std::monostate> sentChanges;
    Future<void> applyChain;
    // Set by setUserLevel: a stored choice read later is older than this one.
    bool userChoseThisRun = false;
};

TelemetryGate::TelemetryGate(Scheduler& scheduler, std::unique_ptr<TelemetryConsentStore> store,
                             const WallClock& clock, AppLogger& logger)
    : core_(std::make_shared<Core>(scheduler, std::move(store), clock, logger)) {}

TelemetryGate::~TelemetryGate() = default;

TelemetryGate& TelemetryGate::installShared(Scheduler& scheduler,
                                            PreferencesTelemetryConsentStore::PreferencesSource preferences) {
    if (sharedGate != nullptr) {
        throw std::logic_error("the telemetry gate is already installed");
    }
    static const SystemWallClock clock;
    // Never destroyed: the gate lives as long as the process, and at exit its streams must not
    // post to a scheduler that is already gone.
    sharedGate = std::make_unique<TelemetryGate>(
                     scheduler, std::make_unique<PreferencesTelemetryConsentStore>(std::move(preferences)), clock,
                     AppLogger::shared())
                     .release();
    return *sharedGate;
}

TelemetryGate& TelemetryGate::shared() {
    if (sharedGate == nullptr) {
        throw std::logic_error("the telemetry gate is used before start-up installed it");
    }
    return *sharedGate;
}

Future<void> TelemetryGate::restore() {
    std::weak_ptr<Core> weak = core_;
    Core& core = *core_;
    return guarded<std::optional<TelemetryLevel>>(core.scheduler, [&] { return core.store->readLevel(); })
        .recover([weak](std::exception_ptr error) -> std::optional<TelemetryLevel> {
            if (const auto locked = weak.lock()) {
                locked->logger.warning(std::string(kRestoreFailedLog) + telemetryErrorText(error));
            }
            return std::nullopt;
        })
        .then([weak](const std::optional<TelemetryLevel>& stored) {
            const auto locked = weak.lock();
            if (!locked) {
                return;
            }
            TelemetryConsentState next = locked->state;
            next.choiceRestored = true;
            if (stored && !locked->userChoseThisRun) {
                next.userLevel = stored;
            }
            locked->setState(std::move(next), locked);
        });
}

void TelemetryGate::applyPolicy(TelemetryPolicyState policy) {
    TelemetryConsentState next = core_->state;
    next.policy = policy;
    next.policyResolved = true;
    core_->setState(std::move(next), core_);
}

void TelemetryGate::attachBackend(std::unique_ptr<TelemetryBackend> backend) {
    core_->backend = std::move(backend);
    core_->scheduleApply(core_);
}

Future<void> TelemetryGate::setUserLevel(TelemetryLevel level) {
    Core& core = *core_;
    if (core.state.managedByPolicy()) {
        return makeFailedFuture<void>(core.scheduler, TelemetryStateError(kTelemetryManagedMessage));
    }
    core.userChoseThisRun = true;
    TelemetryConsentState next = core.state;
    next.choiceRestored = true;
    next.userLevel = level;
    core.setState(std::move(next), core_);
    return guarded<void>(core.scheduler, [&] { return core.store->writeLevel(level); });
}

const TelemetryConsentState& TelemetryGate::state() const { return core_->state; }

TelemetryLevel TelemetryGate::effectiveLevel() const { return core_->state.effective(); }

Stream<TelemetryConsentState> TelemetryGate::changes() const { return core_->changes.stream(); }

std::vector<TelemetrySentItem> TelemetryGate::sent() const { return {core_->sent.begin(), core_->sent.end()}; }

Stream<std::monostate> TelemetryGate::sentChanges() const { return core_->sentChanges.stream(); }

bool TelemetryGate::crashReportsAllowed() const { return core_->crashReportsAllowed(); }

bool TelemetryGate::usageEventsAllowed() const { return core_->usageEventsAllowed(); }

Future<void> TelemetryGate::recordError(std::exception_ptr error, std::string stackTrace, CrashReportOptions options) {
    Core& core = *core_;
    if (!core.crashReportsAllowed()) {
        return makeReadyFuture(core.scheduler);
    }
    try {
        const ScrubbedError scrubbed = scrubbedErrorOf(error);
        std::optional<std::string> reason;
        if (options.reason) {
            reason = scrubForCrashReport(*options.reason);
        }
        std::vector<std::string> information;
        information.reserve(options.information.size());
        for (const auto& item : options.information) {
            information.push_back(scrubForCrashReport(item));
        }

        std::string detail = scrubbed.toString();
        if (reason) {
            detail += "\nreason: " + *reason;
        }
        for (const auto& line : information) {
            detail += '\n' + line;
        }
        if (options.fatal) {
            detail += "\nfatal";
        }
        core.remember(TelemetrySentKind::crashReport, scrubbed.typeName(), std::move(detail));

        return core.backend->recordError(scrubbed, stackTrace, options.fatal, information, reason)
            .recover([](std::exception_ptr) {});
    } catch (...) {
        return makeReadyFuture(core.scheduler);
    }
}

Future<void> TelemetryGate::recordToolkitError(ToolkitErrorDetails details) {
    CrashReportOptions options;
    options.fatal = true;
    options.reason = std::move(details.context);
    return recordError(std::move(details.exception), std::move(details.stackTrace), std::move(options));
}

Future<void> TelemetryGate::logEvent(std::string name, std::optional<TelemetryParameters> parameters) {
    Core& core = *core_;
    if (!core.usageEventsAllowed()) {
        return makeReadyFuture(core.scheduler);
    }
    try {
        core.remember(TelemetrySentKind::usageEvent, name, usageDetail(parameters));
        return core.backend->logEvent(name, parameters).recover([](std::exception_ptr) {});
    } catch (...) {
        return makeReadyFuture(core.scheduler);
    }
}

void TelemetryGate::rememberDesktopPing(std::string eventName, const nlohmann::ordered_json& payload) {
    core_->remember(TelemetrySentKind::desktopPing, std::move(eventName), payload.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace quorvel
