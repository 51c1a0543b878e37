#include "core/failures/cpu_architecture.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

TEST(CpuArchitectureTest, KernelMachineNamesMapToReportedNames) {
    const std::vector<std::pair<const char*, const char*>> rows{
        {"x86_64", "x86-64"}, {"amd64", "x86-64"}, {"aarch64", "arm64"}, {"arm64", "arm64"}, {"i686", "x86"},
        {"i386", "x86"},      {"armv7l", "arm"},   {"riscv64", "riscv64"}, {"", "unknown"},
    };
    for (const auto& [machine, expected] : rows) {
        EXPECT_EQ(cpuArchitectureName(machine), expected) << machine;
    }
}

TEST(CpuArchitectureTest, RunningMachineHasAName) {
#if defined(__x86_64__)
    EXPECT_EQ(currentCpuArchitecture(), "x86-64");
#else
    EXPECT_FALSE(currentCpuArchitecture().empty());
#endif
}

}  // namespace
}  // namespace quorvel
