#pragma once

#include <functional>
#include <string_view>

namespace quorvel {

// Diagnostic lines for developers. Debug builds print them on the console; release builds
// drop them. They never reach the log ring (warnings and errors go through AppLogger).
using DebugTraceSink = std::function<void(std::string_view line)>;

// The process's sink: prints in debug builds, does nothing otherwise. Code that writes
// traces takes a sink parameter defaulting to this one, so tests can read the lines.
const DebugTraceSink& debugTraceSink();

}  // namespace quorvel
