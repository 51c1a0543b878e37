#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::archive {

// The outcome of one run of an external program.
struct ArchiveProcessResult {
    int exitCode = 0;
    std::vector<std::uint8_t> stdoutBytes;  // at most the run's output limit
    std::string stderrText;                 // possibly only its tail
    bool timedOut = false;
    bool truncated = false;  // standard output passed the limit and the run was stopped
};

// Starts a program with an argument list (never a shell) and collects what it writes.
class ArchiveProcessRunner {
public:
    using Environment = std::map<std::string, std::string>;

    virtual ~ArchiveProcessRunner() = default;

    // Blocks until the program ends. environment is added to the inherited one. The program is
    // stopped once when its output passes outputLimit, when timeout passes, or when shouldStop
    // (asked every 100 ms) answers true. onStderrLine receives each line of standard error.
    virtual ArchiveProcessResult run(const std::string& executable, const std::vector<std::string>& arguments,
                                     const std::optional<Environment>& environment, std::size_t outputLimit,
                                     std::chrono::milliseconds timeout, const std::function<bool()>& shouldStop,
                                     const std::function<void(const std::string&)>& onStderrLine) const = 0;
};

// Standard error text kept by a run: once it passes kStderrKeepChars only the last
// kStderrTailChars stay.
inline constexpr std::size_t kStderrKeepChars = 65536;
inline constexpr std::size_t kStderrTailChars = 16384;
// How often a running program's stop condition is asked.
inline constexpr std::chrono::milliseconds kProcessPollInterval{100};

// Child processes through posix_spawn and pipes. Stateless: one instance serves every reader.
// Throws std::logic_error "stdio is not connected" when the pipes cannot be made.
class IoArchiveProcessRunner final : public ArchiveProcessRunner {
public:
    ArchiveProcessResult run(const std::string& executable, const std::vector<std::string>& arguments,
                             const std::optional<Environment>& environment, std::size_t outputLimit,
                             std::chrono::milliseconds timeout, const std::function<bool()>& shouldStop,
                             const std::function<void(const std::string&)>& onStderrLine) const override;

    // The instance the archive tool uses when none is injected.
    static const IoArchiveProcessRunner& standard();
};

}  // namespace quorvel::archive
