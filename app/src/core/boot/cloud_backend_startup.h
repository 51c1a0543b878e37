#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "cloud/cloud_backend.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::boot {

namespace detail {
struct CloudBackendStartupState;
}

// How long the boot lets the backend's initialisation run before it counts as late. The boot
// never waits for it; the signal ready() completes at this deadline at the latest.
inline constexpr std::chrono::seconds kCloudBackendDeadline{5};

// Starts the cloud backend beside the boot and owns its two one-shot start-up signals:
// - ready() (firebaseReady): completes once, when the start-up has ended (either way) or
//   earlier, when kCloudBackendDeadline has passed;
// - settled() (the final outcome): completes once with the availability flag as it stood when
//   the start-up ended. After a late start that succeeds, ready() has long completed while the
//   flag was still false; settled() then carries true.
// The availability flag is the process's firebaseAvailable: true once the backend is
// initialised and being configured, false again when the start-up fails.
//
// The application keeps one instance for the whole run. Use on the scheduler's thread.
class CloudBackendStartup {
public:
    struct Hooks {
        // Whether this process may own the database's on-disk cache (canOwnFirestoreCache);
        // empty or failing counts as yes.
        std::function<Future<bool>()> canOwnCache;
        // Attaches the backend's crash reporter to the telemetry gate.
        std::function<void()> attachCrashReports;
        // Keeps the account copy of the AI mode in step (startAiModeAccountSync).
        std::function<void()> startAiModeAccountSync;
        // The availability flag; empty: the process's flag (core/lifecycle firebase_availability).
        std::function<void(bool)> setAvailable;
        std::function<bool()> available;
    };

    // The scheduler must outlive the start-up.
    CloudBackendStartup(Scheduler& scheduler, std::shared_ptr<cloud::CloudBackend> backend, Hooks hooks);
    CloudBackendStartup(const CloudBackendStartup&) = delete;
    CloudBackendStartup& operator=(const CloudBackendStartup&) = delete;
    ~CloudBackendStartup();

    // Runs the start-up once (later calls give the same future): initialise; within the deadline,
    // configure; past it, complete ready() and configure whenever the initialisation ends. Any
    // failure sets the flag false. Ends with ready() and settled(). Never fails.
    Future<void> initialize();

    Future<void> ready() const;
    bool isReady() const;
    Future<bool> settled() const;
    // Completes settled() with `available` unless it is complete already.
    void completeSettled(bool available);

    bool available() const;

private:
    std::shared_ptr<detail::CloudBackendStartupState> state_;
};

}  // namespace quorvel::boot
