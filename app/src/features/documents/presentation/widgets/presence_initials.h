#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// The background of an avatar whose user has no presence colour.
inline constexpr std::uint32_t kPresenceAvatarDefaultColor = 0xFF64748B;

// The initials of a present user: the display name when there is one (an empty one included),
// else the fallback; trimmed and split at runs of blanks; the first character (a whole grapheme)
// of each of the first two words, upper-cased, joined. "?" when there are no words.
std::string presenceInitials(const std::optional<std::string>& displayName, std::string_view fallbackName);

}  // namespace quorvel::documents
