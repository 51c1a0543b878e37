#include "core/boot/deferred_startup.h"

#include <exception>
#include <memory>
#include <utility>

namespace quorvel::boot {
namespace {

// Starts a step and drops whatever it throws or fails with.
void startSwallowing(const std::function<Future<void>()>& step) {
    if (!step) {
        return;
    }
    try {
        Future<void> started = step();
        if (started.valid()) {
            started.onComplete([](const auto&) {});
        }
    } catch (...) {
        // Deferred steps are best effort and never retried.
    }
}

void runSwallowing(const std::function<void()>& step) {
    if (!step) {
        return;
    }
    try {
        step();
    } catch (...) {
        // As above.
    }
}

// Runs `then` once the backend's signal has come, unless the signal cannot be had.
void afterBackendSignal(const DeferredBackendSignals& backend, std::function<void()> then) {
    if (!backend.ready) {
        return;
    }
    try {
        Future<void> ready = backend.ready();
        if (!ready.valid()) {
            return;
        }
        ready.onComplete([then = std::move(then)](const Outcome<void>& outcome) {
            if (outcome.ok() && then) {
                try {
                    then();
                } catch (...) {
                    // Swallowed like every deferred failure.
                }
            }
        });
    } catch (...) {
        // No signal, no step.
    }
}

}  // namespace

void runDeferredStartup(const DeferredStartupSteps& steps, const DeferredBackendSignals& backend) {
    startSwallowing(steps.ensureInstallTimestamp);
    runSwallowing(steps.startDesktopTelemetry);
    runSwallowing(steps.startLocalVersions);

    // The non-critical background work, each started without waiting.
    afterBackendSignal(backend, [available = backend.available, update = steps.initializeAppUpdateService] {
        if (available && available()) {
            startSwallowing(update);
        }
    });
    // Push messages would start here after the same signal; this desktop has no push client.
    startSwallowing(steps.registerUrlScheme);
    startSwallowing(steps.purgeVaultViewCache);
    // App attestation would follow the signal too; this desktop has none.
}

}  // namespace quorvel::boot
