#include "core/telemetry/telemetry_sent_item.h"

namespace quorvel {

std::string_view telemetrySentKindName(TelemetrySentKind kind) {
    switch (kind) {
    case TelemetrySentKind::crashReport: return "crashReport";
    case TelemetrySentKind::usageEvent: return "usageEvent";
    case TelemetrySentKind::desktopPing: return "desktopPing";
    }
    return "usageEvent";
}

}  // namespace quorvel
