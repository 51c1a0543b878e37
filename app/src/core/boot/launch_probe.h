#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::boot {

// The start-up probe of launch-time measurements: when the environment asks for it, writes a
// line per milestone of the start to standard output,
//   QUORVEL_PROBE <mark> <milliseconds since 1970>
// and nothing otherwise.
class LaunchProbe {
public:
    static constexpr std::string_view kEnableVariable = "QUORVEL_LAUNCH_PROBE";
    static constexpr std::string_view kExitVariable = "QUORVEL_LAUNCH_PROBE_EXIT";
    static constexpr std::string_view kBackVariable = "QUORVEL_LAUNCH_PROBE_BACK";
    static constexpr std::string_view kTapsVariable = "QUORVEL_LAUNCH_PROBE_TAPS";
    static constexpr std::string_view kLinePrefix = "QUORVEL_PROBE ";

    // The milestones, in the order of a start.
    static constexpr std::string_view kEntryMark = "entry";
    static constexpr std::string_view kRunAppMark = "run_app";
    static constexpr std::string_view kFirstFrameMark = "first_frame";
    static constexpr std::string_view kHomeMark = "home";

    // What the measuring script asked for besides the marks ("1" = on; taps separated by "|").
    struct Options {
        bool exit = false;
        bool back = false;
        std::vector<std::string> taps;
    };

    // Reads one environment variable, nothing when unset; may throw.
    using EnvironmentReader = std::function<std::optional<std::string>(std::string_view name)>;
    using LineWriter = std::function<void(std::string_view line)>;
    using MillisecondsSinceEpoch = std::function<std::int64_t()>;

    // By default lines go to standard output and times come from the system clock.
    explicit LaunchProbe(LineWriter writer = {}, MillisecondsSinceEpoch now = {});

    // The probe of this process.
    static LaunchProbe& shared();
    // The process environment.
    static std::optional<std::string> readProcessEnvironment(std::string_view name);

    // Once per probe (later calls answer as the first did): installs it when kEnableVariable is
    // "1", reading the options and writing kEntryMark. A failing reader means not installed.
    bool installFromEnvironment(const EnvironmentReader& environment = readProcessEnvironment);

    bool installed() const { return installed_; }
    const Options& options() const { return options_; }

    // Writes the mark's line when installed; write errors are ignored.
    void mark(std::string_view name) const;
    // The first drawn frame, then the home screen: each written once.
    void firstFrameShown();
    void homeScreenShown();

private:
    LineWriter writer_;
    MillisecondsSinceEpoch now_;
    bool asked_ = false;
    bool installed_ = false;
    bool firstFrameWritten_ = false;
    bool homeWritten_ = false;
    Options options_;
};

}  // namespace quorvel::boot
