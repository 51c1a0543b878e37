#pragma once

// The locations a guest session may not open, and the one exception: a transfer import link,
// which a guest must be able to follow.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/links/guest_capability.h"

namespace quorvel::links {

// In this order. A pattern containing "/:" stands for everything below the part before the
// parameter; a location matches a pattern when it starts with the (cut) pattern, so "/drive"
// also covers "/drive-archive" and "/transfers" everything below it.
inline constexpr std::array<std::string_view, 11> kGuestBlockedLocationPatterns{
    "/tools/ai-generator", "/tools/corpus-chat",    "/tools/stellaro", "/tools/vault",
    "/tools/organization", "/tools/drive",          "/drive",          "/tools/schedule",
    "/tools/email-connect", "/transfers",           "/cellarine/:id",
};

// Whether `location` matches `pattern` by the rule above.
bool matchesLocationPattern(std::string_view location, std::string_view pattern);

// "/transfers/import/" followed by at least one character.
bool isTransferImportPath(std::string_view location);

// False for a transfer import location; otherwise true when a blocked pattern matches.
bool isGuestBlockedLocation(std::string_view location);

// The capability a guest lacks for a blocked location (first matching pattern wins); none for
// "/tools/email-connect" and when no pattern matches.
std::optional<GuestCapability> guestCapabilityFor(std::string_view location);

}  // namespace quorvel::links
