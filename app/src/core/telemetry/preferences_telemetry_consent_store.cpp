#include "core/telemetry/preferences_telemetry_consent_store.h"

#include <string>
#include <variant>

#include "core/telemetry/telemetry_errors.h"

namespace quorvel {

namespace {

std::optional<TelemetryLevel> levelOf(const std::optional<PreferenceValue>& stored) {
    if (!stored) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&*stored)) {
        return tryParseTelemetryLevel(std::string_view(*text));
    }
    if (const auto* number = std::get_if<std::int64_t>(&*stored)) {
        return tryParseTelemetryLevel(*number);
    }
    return std::nullopt;
}

}  // namespace

Future<std::optional<TelemetryLevel>> PreferencesTelemetryConsentStore::readLevel() {
    return preferences_().get(std::string(kTelemetryLevelPreferenceKey)).then(levelOf);
}

Future<void> PreferencesTelemetryConsentStore::writeLevel(TelemetryLevel level) {
    return preferences_()
        .setString(std::string(kTelemetryLevelPreferenceKey), std::string(telemetryLevelName(level)))
        .recover([](std::exception_ptr) { throw TelemetryStateError(kTelemetryChoiceNotSavedMessage); });
}

}  // namespace quorvel
