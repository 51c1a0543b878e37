#pragma once

#include <functional>

#include "core/async/future.h"

namespace quorvel::boot {

// The work that the first screen does not need, as the application binds it. Empty steps are
// skipped; every step is started without waiting for another and its failure is swallowed.
struct DeferredStartupSteps {
    // FirstActionTelemetry::ensureInstallTimestamp.
    std::function<Future<void>()> ensureInstallTimestamp;
    std::function<void()> startDesktopTelemetry;
    std::function<void()> startLocalVersions;
    // AppUpdateService::initialize; run only once the backend is ready and available.
    std::function<Future<void>()> initializeAppUpdateService;
    // ensureUrlSchemeRegistered.
    std::function<Future<void>()> registerUrlScheme;
    // The vault view cache's purge over the application cache folder.
    std::function<Future<void>()> purgeVaultViewCache;
};

// The cloud backend's start-up signal (CloudBackendStartup::ready) and its flag.
struct DeferredBackendSignals {
    std::function<Future<void>()> ready;
    std::function<bool()> available;
};

// Starts the deferred steps in their order: the install time stamp, desktop telemetry, local
// versions, then in the background the update service (after the backend signal, only when the
// backend is available), push messages (after the signal; this desktop starts no push client),
// URL scheme registration and the vault cache purge, and last app attestation (after the signal;
// none on this desktop). Returns at once; never fails.
void runDeferredStartup(const DeferredStartupSteps& steps, const DeferredBackendSignals& backend);

}  // namespace quorvel::boot
