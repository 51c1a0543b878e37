#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::archive {

// How hard archive creation compresses. fast and balanced store already-compressed media and
// packages in ZIP archives; maximum deflates every non-empty file. Plain tar ignores the level.
enum class CompressionLevel { fast, balanced, maximum };

// The zlib level of a member: 1, 6 and 9.
int zlibLevel(CompressionLevel level);

// The member name that crosses to an archive worker: "fast", "balanced", "maximum".
std::string_view compressionLevelName(CompressionLevel level);
std::optional<CompressionLevel> compressionLevelFromName(std::string_view name);

}  // namespace quorvel::archive
