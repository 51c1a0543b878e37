#include "core/connectivity/connectivity_service.h"

#include "core/async/subscription.h"
#include "core/connectivity/network_interface_probe.h"
#include "shared/errors/error_text.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

std::string traceLine(std::string_view prefix, const std::exception_ptr& error) {
    return std::string(prefix) + errorTextOf(error);
}

}  // namespace

class ConnectivityService::Core : public std::enable_shared_from_this<Core> {
public:
    Core(Scheduler& scheduler, std::shared_ptr<ConnectivityPlugin> plugin, Probe interfaceProbe, DebugTraceSink trace)
        : scheduler_(scheduler),
          plugin_(std::move(plugin)),
          interfaceProbe_(std::move(interfaceProbe)),
          trace_(std::move(trace)),
          changes_(scheduler) {
        if (!plugin_) {
            throw std::invalid_argument("ConnectivityService needs a plugin");
        }
        if (!interfaceProbe_) {
            interfaceProbe_ = [&scheduler] { return probeNetworkInterfaces(scheduler); };
        }
    }

    ConnectivityStatus status() const { return status_; }

    void listen() {
        std::weak_ptr<Core> weak = weak_from_this();
        try {
            pluginSubscription_ = plugin_->connectivityChanges().listen(
                [weak](const ConnectionKinds& kinds) {
                    if (auto core = weak.lock()) {
                        core->updateStatus(kinds);
                    }
                },
                [weak](std::exception_ptr error) {
                    if (auto core = weak.lock()) {
                        core->trace_(traceLine("Connectivity stream error: ", error));
                    }
                });
        } catch (...) {
            trace_(traceLine("Connectivity watcher fault (ignored): ", std::current_exception()));
        }
    }

    Future<ConnectivityStatus> checkConnectivity() {
        // The plugin and, once the budget is spent, the interface probe race for one answer.
        struct Race {
            explicit Race(Scheduler& scheduler) : answer(scheduler) {}
            Promise<ConnectionKinds> answer;
            Scheduler::TimerId budget = 0;
        };
        // Pending work holds the core weakly: a plugin that never answers keeps its promise, and
        // with it this callback, for as long as the plugin lives.
        std::weak_ptr<Core> weak = weak_from_this();
        auto race = std::make_shared<Race>(scheduler_);
        auto settle = [weak, race](const Outcome<ConnectionKinds>& outcome) {
            auto core = weak.lock();
            if (race->answer.tryComplete(outcome)) {
                if (core) {
                    core->endBudget(race->budget);
                }
            } else if (!outcome.ok() && core) {
                core->trace_(traceLine("Connectivity probe fault after its answer: ", outcome.failure()));
            }
        };
        guardedProbe(scheduler_, [this] { return plugin_->checkConnectivity(); }).onComplete(settle);
        race->budget = scheduler_.postDelayed(kProbeBudget, [weak, race, settle] {
            auto core = weak.lock();
            if (!core) {
                return;
            }
            core->endBudget(race->budget);
            if (!race->answer.isCompleted()) {
                guardedProbe(core->scheduler_, core->interfaceProbe_).onComplete(settle);
            }
        });
        budgets_.push_back(race->budget);
        return race->answer.future()
            .then([weak](const ConnectionKinds& kinds) {
                auto core = weak.lock();
                if (!core) {
                    return ConnectivityStatus::unknown;
                }
                core->updateStatus(kinds);
                return core->status_;
            })
            .recover([weak](std::exception_ptr error) {
                auto core = weak.lock();
                if (!core) {
                    return ConnectivityStatus::unknown;
                }
                core->trace_(traceLine("Error checking connectivity: ", error));
                return core->status_;
            });
    }

    Stream<ConnectivityStatus> statusStream() {
        prune();
        auto forwarder = std::make_shared<Forwarder>(scheduler_);
        Stream<ConnectivityStatus> stream = forwarder->out.stream();
        std::weak_ptr<Forwarder> weak = forwarder;
        // Posted, so that the caller can listen first, and before subscribing: changes, and the
        // end of a closed service, are delivered after it because they are posted later.
        scheduler_.post([weak, first = status_] {
            if (auto alive = weak.lock()) {
                if (!alive->out.isClosed()) {
                    alive->out.add(first);
                }
                alive->primed = true;
            }
        });
        forwarder->upstream = changes_.stream().listen(
            [weak](const ConnectivityStatus& status) {
                if (auto alive = weak.lock(); alive && !alive->out.isClosed()) {
                    alive->out.add(status);
                }
            },
            {},
            [weak] {
                if (auto alive = weak.lock()) {
                    alive->out.close();
                }
            });
        forwarders_.push_back(std::move(forwarder));
        return stream;
    }

    void updateStatus(const ConnectionKinds& kinds) {
        const ConnectivityStatus next = statusFromResults(kinds);
        if (next == ConnectivityStatus::unknown || next == status_) {
            return;
        }
        status_ = next;
        if (!changes_.isClosed()) {
            changes_.add(next);
        }
        trace_("Connectivity changed: " + std::string(connectivityStatusName(next)));
        prune();
    }

    void dispose() {
        for (const auto timer : std::exchange(budgets_, {})) {
            scheduler_.cancel(timer);
        }
        pluginSubscription_.cancel();
        changes_.close();
    }

private:
    // One statusStream: its own stream, fed with the first status and then every change.
    struct Forwarder {
        explicit Forwarder(Scheduler& scheduler) : out(scheduler) {}
        StreamController<ConnectivityStatus> out;
        Subscription upstream;
        bool primed = false;
    };

    void endBudget(Scheduler::TimerId timer) {
        if (timer == 0) {
            return;
        }
        scheduler_.cancel(timer);
        std::erase(budgets_, timer);
    }

    // Streams whose first value went out and that nobody listens to any more are dropped.
    void prune() {
        std::erase_if(forwarders_, [](const std::shared_ptr<Forwarder>& forwarder) {
            return forwarder->out.isClosed() || (forwarder->primed && !forwarder->out.hasListeners());
        });
    }

    Scheduler& scheduler_;
    std::shared_ptr<ConnectivityPlugin> plugin_;
    Probe interfaceProbe_;
    DebugTraceSink trace_;
    std::vector<Scheduler::TimerId> budgets_;
    StreamController<ConnectivityStatus> changes_;
    ConnectivityStatus status_ = ConnectivityStatus::unknown;
    Subscription pluginSubscription_;
    std::vector<std::shared_ptr<Forwarder>> forwarders_;
};

ConnectivityService::ConnectivityService(Scheduler& scheduler, std::shared_ptr<ConnectivityPlugin> plugin,
                                         Probe interfaceProbe, DebugTraceSink trace)
    : core_(std::make_shared<Core>(scheduler, std::move(plugin), std::move(interfaceProbe), std::move(trace))) {
    core_->listen();
    static_cast<void>(core_->checkConnectivity());
}

ConnectivityService::~ConnectivityService() {
    dispose();
}

ConnectivityStatus ConnectivityService::status() const {
    return core_->status();
}

Stream<ConnectivityStatus> ConnectivityService::statusStream() {
    return core_->statusStream();
}

Future<ConnectivityStatus> ConnectivityService::checkConnectivity() {
    return core_->checkConnectivity();
}

ConnectivityStatus ConnectivityService::statusFromResults(const ConnectionKinds& kinds) {
    if (kinds.empty()) {
        return ConnectivityStatus::unknown;
    }
    const bool any = std::any_of(kinds.begin(), kinds.end(), [](ConnectionKind kind) {
        return kind != ConnectionKind::none;
    });
    return any ? ConnectivityStatus::connected : ConnectivityStatus::disconnected;
}

Future<ConnectionKinds> ConnectivityService::guardedProbe(Scheduler& scheduler, const Probe& probe) {
    auto answer = std::make_shared<Promise<ConnectionKinds>>(scheduler);
    Future<ConnectionKinds> result = answer->future();
    try {
        if (!probe) {
            throw std::logic_error("no connectivity probe");
        }
        Future<ConnectionKinds> reply = probe();
        if (!reply.valid()) {
            throw std::logic_error("the connectivity probe gave no answer");
        }
        reply.onComplete([answer](const Outcome<ConnectionKinds>& outcome) { answer->tryComplete(outcome); });
    } catch (...) {
        answer->trySetException(std::current_exception());
    }
    return result;
}

void ConnectivityService::dispose() {
    core_->dispose();
}

}  // namespace quorvel
