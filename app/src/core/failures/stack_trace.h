#pragma once

#include <cstddef>
#include <string>

namespace quorvel {

// Frames of currentStackTrace beyond which the trace is cut.
inline constexpr std::size_t kMaxStackTraceFrames = 48;

// The calling thread's stack, one frame per line, innermost first, without this function's own
// frame. Symbols are what the dynamic linker knows (exported names, else addresses), which the
// crash report backend resolves later. Never fails; empty when nothing could be read.
std::string currentStackTrace();

}  // namespace quorvel
