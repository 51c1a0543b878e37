// The launch probe's environment as a measuring script sets it: the input is split at NUL bytes
// into the values of the enabling, exit, back and taps variables. Whatever they hold, the probe
// installs only for "1", reads each tap as a non-empty text without "|", and writes well-formed
// lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/boot/launch_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quorvel::boot::LaunchProbe;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> values;
    std::size_t start = 0;
    while (values.size() < 4) {
        const std::size_t end = input.find('\0', start);
        values.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    const std::string_view names[] = {LaunchProbe::kEnableVariable, LaunchProbe::kExitVariable,
                                      LaunchProbe::kBackVariable, LaunchProbe::kTapsVariable};

    std::vector<std::string> lines;
    LaunchProbe probe([&](std::string_view line) { lines.emplace_back(line); }, [] { return 7; });
    const bool installed = probe.installFromEnvironment([&](std::string_view name) -> std::optional<std::string> {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (name == names[i]) {
                return values[i];
            }
        }
        return std::nullopt;
    });
    if (installed != (values[0] == "1")) {
        std::abort();
    }
    for (const std::string& tap : probe.options().taps) {
        if (tap.empty() || tap.find('|') != std::string::npos) {
            std::abort();
        }
    }
    probe.mark(LaunchProbe::kRunAppMark);
    for (const std::string& line : lines) {
        if (line.rfind(LaunchProbe::kLinePrefix, 0) != 0 || line.back() != '7') {
            std::abort();
        }
    }
    return 0;
}
