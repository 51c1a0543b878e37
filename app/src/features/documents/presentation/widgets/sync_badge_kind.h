#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/providers/async_value.h"
#include "shared/styles/brightness.h"

namespace quorvel::documents {

// The offline-availability dot of a document card.
enum class SyncBadgeKind { availableOffline, notAvailableOffline };

// What the dot shows: nothing while the cache answer is pending; the green dot for a cached
// document; for one that is not cached (or whose lookup failed) nothing online, else the amber dot.
std::optional<SyncBadgeKind> syncBadgeFor(const AsyncValue<bool>& cached, bool online);

// The dot's colour (ARGB) on a light or dark theme, its Material icon and its English label.
std::uint32_t syncBadgeColor(SyncBadgeKind kind, Brightness brightness);
std::string_view syncBadgeIcon(SyncBadgeKind kind);
std::string_view syncBadgeLabel(SyncBadgeKind kind);

}  // namespace quorvel::documents
