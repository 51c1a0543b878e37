#include "core/logging/console_logger.h"

#include <sstream>
#include <string>

namespace quorvel {

namespace {

// Writes each line of `text` indented under the event, the first one after `label`.
void writeIndented(std::ostream& out, std::string_view label, std::string_view text) {
    std::string_view rest = text;
    bool first = true;
    while (!rest.empty()) {
        const std::size_t feed = rest.find('\n');
        out << "    " << (first ? label : std::string_view()) << rest.substr(0, feed) << '\n';
        first = false;
        if (feed == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(feed + 1);
    }
}

}  // namespace

void ConsoleLogger::write(std::string_view level, std::string_view message, std::optional<std::string_view> error,
                          std::optional<std::string_view> stackTrace) {
    std::string event = "[";
    event += level;
    event += "] ";
    event += message;
    event += '\n';

    std::string extra;
    if (error || stackTrace) {
        // Build the indented part in a string first so that concurrent events do not interleave.
        std::ostringstream lines;
        if (error) {
            writeIndented(lines, "error: ", *error);
        }
        if (stackTrace) {
            std::string_view rest = *stackTrace;
            std::size_t shown = 0;
            std::size_t hidden = 0;
            while (!rest.empty()) {
                const std::size_t feed = rest.find('\n');
                const std::string_view frame = rest.substr(0, feed);
                if (!frame.empty()) {
                    if (shown < kMaxStackLines) {
                        lines << "    at " << frame << '\n';
                        ++shown;
                    } else {
                        ++hidden;
                    }
                }
                if (feed == std::string_view::npos) {
                    break;
                }
                rest.remove_prefix(feed + 1);
            }
            if (hidden > 0) {
                lines << "    ... (" << hidden << " more frames)\n";
            }
        }
        extra = lines.str();
    }

    const std::lock_guard lock(mutex_);
    out_ << event << extra << std::flush;
}

}  // namespace quorvel
