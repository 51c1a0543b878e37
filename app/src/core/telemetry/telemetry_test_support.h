#pragma once

// A telemetry gate over a steerable preferences store, a fixed clock and a private log ring,
// on virtual time.

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/logging/app_log_buffer.h"
#include "core/logging/app_logger.h"
#include "core/logging/console_logger.h"
#include "core/logging/fake_wall_clock.h"
#include "core/preferences/fake_preferences_store.h"
#include "core/telemetry/preferences_telemetry_consent_store.h"
#include "core/telemetry/telemetry_gate.h"

namespace quorvel::testing_support {

// 2026-03-01T09:30:00Z.
inline const WallClock::TimePoint kTestNow{std::chrono::seconds{1'772'357'400}};

struct GateHarness {
    ManualScheduler scheduler;
    FakePreferencesStore preferences{scheduler};
    FakeWallClock clock{kTestNow};
    AppLogBuffer ring{clock};
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogger logger{ring, console};
    TelemetryGate gate{scheduler,
                       std::make_unique<PreferencesTelemetryConsentStore>([this]() -> PreferencesStore& {
                           return preferences;
                       }),
                       clock, logger};

    void settle() { scheduler.runUntilIdle(); }

    void storeChoice(const std::string& text) {
        static_cast<void>(preferences.backing().setString(std::string(kTelemetryLevelPreferenceKey), text));
    }

    // Both the stored choice and the policy known.
    void resolve(TelemetryPolicyState policy = {}) {
        static_cast<void>(gate.restore());
        gate.applyPolicy(policy);
        settle();
    }

    // The logged messages without time stamp and level.
    std::vector<std::string> logMessages() const {
        std::vector<std::string> messages;
        for (const std::string& line : ring.recent(AppLogBuffer::kMaxLines)) {
            const auto levelEnd = line.find(' ', line.find(' ') + 1);
            messages.push_back(levelEnd == std::string::npos ? line : line.substr(levelEnd + 1));
        }
        return messages;
    }
};

}  // namespace quorvel::testing_support
