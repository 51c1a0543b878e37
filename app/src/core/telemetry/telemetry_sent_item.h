#pragma once

#include <string>
#include <string_view>

#include "core/async/scheduler.h"

namespace quorvel {

enum class TelemetrySentKind {
    crashReport,
    usageEvent,
    desktopPing,
};

// "crashReport", "usageEvent", "desktopPing".
std::string_view telemetrySentKindName(TelemetrySentKind kind);

// One report the gate let out, as the privacy settings list it.
struct TelemetrySentItem {
    // When it was remembered; shown in local time.
    WallClock::TimePoint at;
    TelemetrySentKind kind = TelemetrySentKind::usageEvent;
    // The error's type name, the event name or the desktop report's event name.
    std::string title;
    // What was sent, in readable form.
    std::string detail;

    friend bool operator==(const TelemetrySentItem&, const TelemetrySentItem&) = default;
};

}  // namespace quorvel
