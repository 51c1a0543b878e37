#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/scheduler.h"

namespace quorvel {

// In-memory ring of the most recent log lines, kept for the bug report (which redacts them
// before attaching). Never written to disk.
//
// Entry format: "<UTC time> <level> <message>" plus " | <error text>" when an error is
// given; every further line of that text is an entry of its own, without time or level.
// Blank lines are skipped, nothing is trimmed, and each entry is cut to kMaxLineUnits.
//
// Thread-safe: native worker threads may log too.
class AppLogBuffer {
public:
    static constexpr std::size_t kMaxLines = 300;
    // UTF-16 code units per entry.
    static constexpr std::size_t kMaxLineUnits = 1000;
    // What the bug report attaches.
    static constexpr std::size_t kDefaultRecent = 200;

    // Uses the system clock.
    AppLogBuffer();
    // `clock` is borrowed and must outlive the buffer.
    explicit AppLogBuffer(const WallClock& clock);
    AppLogBuffer(const AppLogBuffer&) = delete;
    AppLogBuffer& operator=(const AppLogBuffer&) = delete;

    // The process-wide ring that AppLogger writes to and the bug report reads; created at
    // first use.
    static AppLogBuffer& instance();

    // Appends one logged message. `level` is one letter ("W", "E"); an empty message leaves
    // the first entry ending in a blank.
    void add(std::string_view level, std::string_view message, std::optional<std::string_view> error = std::nullopt);

    // Copy of the last `max` entries, oldest first.
    std::vector<std::string> recent(std::size_t max = kDefaultRecent) const;

private:
    SystemWallClock systemClock_;
    const WallClock* clock_;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace quorvel
