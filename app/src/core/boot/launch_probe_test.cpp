#include "core/boot/launch_probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::boot {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LaunchProbeTest : public ::testing::Test {
protected:
    std::vector<std::string> lines;
    std::int64_t nowMs = 1'772'357'400'000;
    LaunchProbe probe{[this](std::string_view line) { lines.emplace_back(line); }, [this] { return nowMs; }};

    static LaunchProbe::EnvironmentReader environment(std::map<std::string, std::string> values) {
        return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
            const auto found = values.find(std::string(name));
            if (found == values.end()) {
                return std::nullopt;
            }
            return found->second;
        };
    }
};

TEST_F(LaunchProbeTest, OnlyTheValueOneInstallsTheProbe) {
    struct Row {
        std::string name;
        LaunchProbe::EnvironmentReader environment;
        bool installed;
    };
    const std::vector<Row> rows{
        {"unset", environment({}), false},
        {"zero", environment({{"QUORVEL_LAUNCH_PROBE", "0"}}), false},
        {"true", environment({{"QUORVEL_LAUNCH_PROBE", "true"}}), false},
        {"failing reader", [](std::string_view) -> std::optional<std::string> { throw std::runtime_error("no env"); },
         false},
        {"one", environment({{"QUORVEL_LAUNCH_PROBE", "1"}}), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> written;
        LaunchProbe fresh([&](std::string_view line) { written.emplace_back(line); }, [] { return 42; });
        EXPECT_EQ(fresh.installFromEnvironment(row.environment), row.installed);
        fresh.mark(LaunchProbe::kRunAppMark);
        if (row.installed) {
            EXPECT_THAT(written, ElementsAre("QUORVEL_PROBE entry 42", "QUORVEL_PROBE run_app 42"));
        } else {
            EXPECT_THAT(written, IsEmpty());
        }
    }
}

TEST_F(LaunchProbeTest, ReadsItsOptionsAndWritesEachMilestoneOnce) {
    ASSERT_TRUE(probe.installFromEnvironment(environment({{"QUORVEL_LAUNCH_PROBE", "1"},
                                                          {"QUORVEL_LAUNCH_PROBE_EXIT", "1"},
                                                          {"QUORVEL_LAUNCH_PROBE_BACK", "yes"},
                                                          {"QUORVEL_LAUNCH_PROBE_TAPS", "Open|Tools||Scan"}})));
    EXPECT_TRUE(probe.options().exit);
    EXPECT_FALSE(probe.options().back);
    EXPECT_THAT(probe.options().taps, ElementsAre("Open", "Tools", "Scan"));

    // A second install does not start over.
    EXPECT_TRUE(probe.installFromEnvironment(environment({})));

    probe.homeScreenShown();  // not before the first frame
    nowMs += 120;
    probe.mark(LaunchProbe::kRunAppMark);
    nowMs += 300;
    probe.firstFrameShown();
    probe.firstFrameShown();
    nowMs += 80;
    probe.homeScreenShown();
    probe.homeScreenShown();
    EXPECT_THAT(lines, ElementsAre("QUORVEL_PROBE entry 1772357400000", "QUORVEL_PROBE run_app 1772357400120",
                                   "QUORVEL_PROBE first_frame 1772357400420", "QUORVEL_PROBE home 1772357400500"));
}

TEST_F(LaunchProbeTest, AWriterThatFailsIsIgnored) {
    LaunchProbe failing([](std::string_view) { throw std::runtime_error("stdout closed"); }, [] { return 1; });
    EXPECT_TRUE(failing.installFromEnvironment(environment({{"QUORVEL_LAUNCH_PROBE", "1"}})));
    EXPECT_NO_THROW(failing.mark(LaunchProbe::kRunAppMark));
}

}  // namespace
}  // namespace quorvel::boot
