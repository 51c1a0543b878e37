#include "core/boot/launch_probe.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace quorvel::boot {
namespace {

void writeToStandardOutput(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::int64_t systemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool isOn(const std::optional<std::string>& value) {
    return value && *value == "1";
}

std::vector<std::string> splitTaps(const std::optional<std::string>& value) {
    std::vector<std::string> taps;
    if (!value || value->empty()) {
        return taps;
    }
    std::string_view rest = *value;
    while (true) {
        const auto bar = rest.find('|');
        const std::string_view tap = rest.substr(0, bar);
        if (!tap.empty()) {
            taps.emplace_back(tap);
        }
        if (bar == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(bar + 1);
    }
    return taps;
}

}  // namespace

LaunchProbe::LaunchProbe(LineWriter writer, MillisecondsSinceEpoch now)
    : writer_(writer ? std::move(writer) : LineWriter(writeToStandardOutput)),
      now_(now ? std::move(now) : MillisecondsSinceEpoch(systemMilliseconds)) {}

LaunchProbe& LaunchProbe::shared() {
    static LaunchProbe probe;
    return probe;
}

std::optional<std::string> LaunchProbe::readProcessEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

bool LaunchProbe::installFromEnvironment(const EnvironmentReader& environment) {
    if (asked_) {
        return installed_;
    }
    asked_ = true;
    try {
        if (!environment || !isOn(environment(kEnableVariable))) {
            return false;
        }
        options_.exit = isOn(environment(kExitVariable));
        options_.back = isOn(environment(kBackVariable));
        options_.taps = splitTaps(environment(kTapsVariable));
    } catch (...) {
        options_ = Options{};
        return false;
    }
    installed_ = true;
    mark(kEntryMark);
    return true;
}

void LaunchProbe::mark(std::string_view name) const {
    if (!installed_) {
        return;
    }
    try {
        std::string line(kLinePrefix);
        line += name;
        line += ' ';
        line += std::to_string(now_());
        writer_(line);
    } catch (...) {
        // A probe that cannot write changes nothing about the start.
    }
}

void LaunchProbe::firstFrameShown() {
    if (!installed_ || firstFrameWritten_) {
        return;
    }
    firstFrameWritten_ = true;
    mark(kFirstFrameMark);
}

void LaunchProbe::homeScreenShown() {
    if (!installed_ || homeWritten_ || !firstFrameWritten_) {
        return;
    }
    homeWritten_ = true;
    mark(kHomeMark);
}

}  // namespace quorvel::boot
