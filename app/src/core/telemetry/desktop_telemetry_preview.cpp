#include "core/telemetry/desktop_telemetry_preview.h"

#include <chrono>
#include <cstdio>
#include <tuple>
#include <utility>

#include "core/async/when_all.h"

namespace quorvel {

std::string utcDayOf(WallClock::TimePoint instant) {
    using namespace std::chrono;
    const year_month_day date{floor<days>(instant)};
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return std::string(text, static_cast<std::size_t>(length));
}

Future<std::optional<nlohmann::ordered_json>> DesktopTelemetryPreview::lastSentPayload() const {
    return sources_.readLastSentPayload();
}

Future<nlohmann::ordered_json> DesktopTelemetryPreview::previewPayload() {
    if (!environment_.valid() || environment_.hasFailed()) {
        environment_ = sources_.loadEnvironment();
    }
    DesktopPingRequest request;
    request.event = std::string(kActiveDayEvent);
    request.day = utcDayOf(clock_.now());
    request.policyManaged = gate_.state().managedByPolicy();

    return whenAll(environment_, sources_.readInstallId(), sources_.language())
        .then([request = std::move(request), build = sources_.buildPayload](
                  const std::tuple<DesktopTelemetryEnvironment, std::optional<std::string>, std::string>& facts) {
            DesktopPingRequest filled = request;
            filled.environment = std::get<0>(facts);
            filled.installId = std::get<1>(facts).value_or(std::string(kPreviewInstallIdPlaceholder));
            filled.language = std::get<2>(facts);
            return build(filled);
        });
}

}  // namespace quorvel
