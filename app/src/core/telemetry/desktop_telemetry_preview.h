#pragma once

// What the privacy settings show of the desktop daily report: the payload last sent, and the
// payload today's "active_day" report would carry, built without storing or sending anything.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/telemetry/telemetry_gate.h"

namespace quorvel {

inline constexpr std::string_view kActiveDayEvent = "active_day";
// Shown in place of the install id before one has been created.
inline constexpr std::string_view kPreviewInstallIdPlaceholder = "00000000-0000-4000-8000-000000000000";

// The facts about the running installation that every desktop report carries.
struct DesktopTelemetryEnvironment {
    std::string appVersion;
    std::string channel;
    std::string os;
    std::string osVersion;
    std::string arch;

    friend bool operator==(const DesktopTelemetryEnvironment&, const DesktopTelemetryEnvironment&) = default;
};

// Everything the payload builder needs for one report.
struct DesktopPingRequest {
    std::string event;
    // The UTC day, "YYYY-MM-DD".
    std::string day;
    DesktopTelemetryEnvironment environment;
    std::string installId;
    std::string language;
    bool policyManaged = false;

    friend bool operator==(const DesktopPingRequest&, const DesktopPingRequest&) = default;
};

// The desktop telemetry client's pieces that the preview uses.
struct DesktopTelemetrySources {
    // Computed once and then kept (a failed load is tried again next time).
    std::function<Future<DesktopTelemetryEnvironment>()> loadEnvironment;
    // The client's stored state: the payload it last sent, or none.
    std::function<Future<std::optional<nlohmann::ordered_json>>()> readLastSentPayload;
    // The stored install id, or none before the first report.
    std::function<Future<std::optional<std::string>>()> readInstallId;
    // The language sent with desktop reports.
    std::function<Future<std::string>()> language;
    // The report's wire form; may throw for a request it refuses.
    std::function<nlohmann::ordered_json(const DesktopPingRequest&)> buildPayload;
};

class DesktopTelemetryPreview {
public:
    // `gate` and `clock` are borrowed and must outlive the preview and its futures.
    DesktopTelemetryPreview(DesktopTelemetrySources sources, const TelemetryGate& gate, const WallClock& clock)
        : sources_(std::move(sources)), gate_(gate), clock_(clock) {}

    Future<std::optional<nlohmann::ordered_json>> lastSentPayload() const;
    // Fails when the store or the builder fails.
    Future<nlohmann::ordered_json> previewPayload();

private:
    DesktopTelemetrySources sources_;
    const TelemetryGate& gate_;
    const WallClock& clock_;
    Future<DesktopTelemetryEnvironment> environment_;
};

// The UTC day of `instant`: "YYYY-MM-DD".
std::string utcDayOf(WallClock::TimePoint instant);

}  // namespace quorvel
