#include "core/failures/cpu_architecture.h"

#include <sys/utsname.h>

#include <array>
#include <utility>

namespace quorvel {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kExactNames{{
    {"x86_64", "x86-64"},
    {"amd64", "x86-64"},
    {"aarch64", "arm64"},
    {"arm64", "arm64"},
    {"i386", "x86"},
    {"i486", "x86"},
    {"i586", "x86"},
    {"i686", "x86"},
}};

}  // namespace

std::string cpuArchitectureName(std::string_view machine) {
    if (machine.empty()) {
        return "unknown";
    }
    for (const auto& [kernelName, name] : kExactNames) {
        if (machine == kernelName) {
            return std::string(name);
        }
    }
    // 32-bit ARM kernels name their revision: armv6l, armv7l, armv8l.
    if (machine.starts_with("armv")) {
        return "arm";
    }
    return std::string(machine);
}

std::string currentCpuArchitecture() {
    struct utsname system {};
    if (::uname(&system) != 0) {
        return cpuArchitectureName({});
    }
    return cpuArchitectureName(system.machine);
}

}  // namespace quorvel
