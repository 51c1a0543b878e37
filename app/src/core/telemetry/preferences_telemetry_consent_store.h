#pragma once

#include <functional>
#include <string_view>

#include "core/preferences/preferences_store.h"
#include "core/telemetry/telemetry_consent_store.h"

namespace quorvel {

inline constexpr std::string_view kTelemetryLevelPreferenceKey = "quorvel_telemetry_level_v1";

// The choice in the device preferences, under kTelemetryLevelPreferenceKey as the level's name
// ("off", "crash", "usage"). Reading accepts the name in any case with blanks around it, and
// the numbers 0 to 2; anything else reads as no choice.
class PreferencesTelemetryConsentStore final : public TelemetryConsentStore {
public:
    // Yields the preferences when first needed: the store may be created before them.
    using PreferencesSource = std::function<PreferencesStore&()>;

    explicit PreferencesTelemetryConsentStore(PreferencesSource preferences) : preferences_(std::move(preferences)) {}

    Future<std::optional<TelemetryLevel>> readLevel() override;
    // Fails with TelemetryStateError(kTelemetryChoiceNotSavedMessage) when the preferences do
    // not keep it.
    Future<void> writeLevel(TelemetryLevel level) override;

private:
    PreferencesSource preferences_;
};

}  // namespace quorvel
