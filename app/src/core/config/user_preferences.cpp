#include "core/config/user_preferences.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace quorvel {

namespace {

using Micros = std::chrono::microseconds;

// Whole units of `unitMicros` microseconds as a time point, unless that overflows.
std::optional<WallClock::TimePoint> timeFrom(std::int64_t units, std::int64_t unitMicros, std::int64_t extraMicros) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    if (units > (kMax - extraMicros) / unitMicros || units < (kMin + 1) / unitMicros) {
        return std::nullopt;
    }
    return WallClock::TimePoint(Micros(units * unitMicros + extraMicros));
}

// A whole number that fits 64 signed bits.
std::optional<std::int64_t> integerOf(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    return std::nullopt;
}

std::optional<WallClock::TimePoint> updatedAtOf(const nlohmann::json& value) {
    if (const std::optional<std::int64_t> millis = integerOf(value)) {
        return timeFrom(*millis, 1000, 0);
    }
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto seconds = value.find("seconds");
    const std::optional<std::int64_t> wholeSeconds =
        seconds == value.end() ? std::nullopt : integerOf(*seconds);
    if (!wholeSeconds) {
        return std::nullopt;
    }
    std::int64_t nanos = 0;
    if (const auto found = value.find("nanoseconds"); found != value.end()) {
        const std::optional<std::int64_t> given = integerOf(*found);
        if (!given || *given < 0 || *given >= 1'000'000'000) {
            return std::nullopt;
        }
        nanos = *given;
    }
    return timeFrom(*wholeSeconds, 1'000'000, nanos / 1000);
}

}  // namespace

UserPreferences UserPreferences::fromFirestore(const nlohmann::json& data) {
    UserPreferences preferences;
    if (!data.is_object()) {
        return preferences;
    }
    if (const auto found = data.find(kShowVaultedKey); found != data.end() && found->is_boolean()) {
        preferences.showVaulted = found->get<bool>();
    }
    if (const auto found = data.find(kDocumentsViewModeKey); found != data.end() && found->is_string()) {
        preferences.documentsViewMode = found->get<std::string>();
    }
    if (const auto found = data.find(kDefaultSortOrderKey); found != data.end() && found->is_string()) {
        preferences.defaultSortOrder = found->get<std::string>();
    }
    if (const auto found = data.find(kUpdatedAtKey); found != data.end()) {
        preferences.updatedAt = updatedAtOf(*found);
    }
    return preferences;
}

}  // namespace quorvel
