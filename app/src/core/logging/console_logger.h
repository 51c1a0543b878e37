#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <ostream>
#include <string_view>

namespace quorvel {

// Human-readable log output on the process console. The only place a stack trace goes.
//
//   [W] message
//       error: text of the error
//       at first frame
//       ... (N more frames)
class ConsoleLogger {
public:
    // Stack frames (lines of the trace) printed per event.
    static constexpr std::size_t kMaxStackLines = 8;

    // `out` is borrowed and must outlive the logger.
    explicit ConsoleLogger(std::ostream& out) : out_(out) {}

    void write(std::string_view level, std::string_view message, std::optional<std::string_view> error,
               std::optional<std::string_view> stackTrace);

private:
    std::mutex mutex_;
    std::ostream& out_;
};

}  // namespace quorvel
