#pragma once

// How much the application may report about itself, and what the organisation policy says
// about it. Shared by the policy record and the telemetry gate.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// In order of what they allow: nothing, crash reports, crash reports and usage events.
enum class TelemetryLevel {
    off,
    crash,
    usage,
};

constexpr std::string_view telemetryLevelName(TelemetryLevel level) {
    switch (level) {
    case TelemetryLevel::off: return "off";
    case TelemetryLevel::crash: return "crash";
    case TelemetryLevel::usage: return "usage";
    }
    return "off";
}

// 0, 1 and 2 name the levels in order; anything else is no level.
constexpr std::optional<TelemetryLevel> tryParseTelemetryLevel(std::int64_t value) {
    switch (value) {
    case 0: return TelemetryLevel::off;
    case 1: return TelemetryLevel::crash;
    case 2: return TelemetryLevel::usage;
    default: return std::nullopt;
    }
}

// A level's name, in any case and with blanks around it.
inline std::optional<TelemetryLevel> tryParseTelemetryLevel(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (TelemetryLevel level : {TelemetryLevel::off, TelemetryLevel::crash, TelemetryLevel::usage}) {
        if (lower == telemetryLevelName(level)) return level;
    }
    return std::nullopt;
}

// The telemetry part of the organisation policy: the level it fixes (none when it fixes none or
// its value is unusable) and whether its value was present but unusable.
struct TelemetryPolicyState {
    std::optional<TelemetryLevel> level;
    bool invalid = false;

    friend bool operator==(const TelemetryPolicyState&, const TelemetryPolicyState&) = default;
};

}  // namespace quorvel
