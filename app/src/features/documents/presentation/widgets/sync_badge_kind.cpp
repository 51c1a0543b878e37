#include "features/documents/presentation/widgets/sync_badge_kind.h"

namespace quorvel::documents {

std::optional<SyncBadgeKind> syncBadgeFor(const AsyncValue<bool>& cached, bool online) {
    if (cached.isLoading()) {
        return std::nullopt;
    }
    if (cached.hasData() && *cached.valueOrNull()) {
        return SyncBadgeKind::availableOffline;
    }
    if (online) {
        return std::nullopt;
    }
    return SyncBadgeKind::notAvailableOffline;
}

std::uint32_t syncBadgeColor(SyncBadgeKind kind, Brightness brightness) {
    const bool dark = brightness == Brightness::dark;
    switch (kind) {
        case SyncBadgeKind::availableOffline:
            return dark ? 0xFF22C55EU : 0xFF16A34AU;
        case SyncBadgeKind::notAvailableOffline:
            return dark ? 0xFFF59E0BU : 0xFFD97706U;
    }
    return 0;
}

std::string_view syncBadgeIcon(SyncBadgeKind kind) {
    return kind == SyncBadgeKind::availableOffline ? "cloud_done" : "cloud_off";
}

std::string_view syncBadgeLabel(SyncBadgeKind kind) {
    return kind == SyncBadgeKind::availableOffline ? "Available offline" : "Not available offline";
}

}  // namespace quorvel::documents
