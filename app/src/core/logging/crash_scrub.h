#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// Longest extension (full stop included, UTF-16 code units) that a path placeholder keeps:
// "[file].pdf", but "[file]" for notes.markdown.
inline constexpr std::size_t kMaxKeptExtensionUnits = 6;

// Every text of a crash report passes through this before it leaves the device: quoted
// and unquoted file paths become "[file]" plus their short extension, and the result then
// goes through redactLogLine (so it is at most 500 UTF-16 code units). Never fails.
std::string scrubForCrashReport(std::string_view text);

}  // namespace quorvel
