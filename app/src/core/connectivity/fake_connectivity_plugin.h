#pragma once

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/connectivity/connectivity_plugin.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <vector>

namespace quorvel {

// Test double of the connectivity plugin. One-shot checks answer with a set report, fail, or
// hang until the test settles them; reports are sent on demand, with the plugin's rule that a
// report equal to the previous one is not sent.
class FakeConnectivityPlugin final : public ConnectivityPlugin {
public:
    explicit FakeConnectivityPlugin(Scheduler& scheduler);

    // How later checks answer. By default they answer an empty report.
    void answerChecksWith(ConnectionKinds kinds);
    void failChecksWith(std::exception_ptr error);
    void holdChecks();

    // Settles every held check, oldest first; returns how many there were.
    std::size_t releaseHeldChecks(const ConnectionKinds& kinds);
    std::size_t failHeldChecks(const std::exception_ptr& error);

    // Sends a change report unless it equals the previous one; true when sent.
    bool report(const ConnectionKinds& kinds);
    void reportError(std::exception_ptr error);
    // Makes connectivityChanges() throw, like a plugin that cannot watch the system.
    void failSubscriptions(std::exception_ptr error);

    std::size_t checkCount() const { return checks_; }
    bool hasChangeListeners() const { return changes_.hasListeners(); }

    Future<ConnectionKinds> checkConnectivity() override;
    Stream<ConnectionKinds> connectivityChanges() override;

private:
    enum class Mode { answer, fail, hold };

    Scheduler& scheduler_;
    Mode mode_ = Mode::answer;
    ConnectionKinds answer_;
    std::exception_ptr failure_;
    std::exception_ptr subscribeFailure_;
    std::vector<Promise<ConnectionKinds>> held_;
    std::optional<ConnectionKinds> lastReport_;
    StreamController<ConnectionKinds> changes_;
    std::size_t checks_ = 0;
};

}  // namespace quorvel
