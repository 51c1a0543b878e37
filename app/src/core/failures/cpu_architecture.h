#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The architecture name the application reports for a kernel machine name (uname -m):
// "x86_64" and "amd64" are "x86-64", "aarch64" and "arm64" "arm64", "i386" to "i686" "x86",
// "armv7l" and the like "arm"; any other name is given unchanged, an empty one as "unknown".
std::string cpuArchitectureName(std::string_view machine);

// cpuArchitectureName of the running kernel's machine ("x86-64" on the usual desktop).
std::string currentCpuArchitecture();

}  // namespace quorvel
