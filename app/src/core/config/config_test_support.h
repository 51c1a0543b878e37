#pragma once

// Shared pieces of the config tests: a private logger whose messages can be read back, and
// language texts whose loading the test steers.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/app_log_buffer.h"
#include "core/logging/app_logger.h"
#include "core/logging/console_logger.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::testing_support {

struct CapturedLog {
    FakeWallClock clock{WallClock::TimePoint(std::chrono::seconds(1'772'357'400))};
    AppLogBuffer ring{clock};
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogger logger{ring, console};

    // Each entry as "<level> <message>[ | <error>]", without its time stamp.
    std::vector<std::string> entries() const {
        std::vector<std::string> lines;
        for (const std::string& line : ring.recent(AppLogBuffer::kMaxLines)) {
            lines.push_back(line.substr(line.find(' ') + 1));
        }
        return lines;
    }
};

// Language texts that are ready for the languages in `loaded`; others load when the test
// finishes them (finish) and count as loaded from then on.
class SteeredResources {
public:
    explicit SteeredResources(Scheduler& scheduler) : scheduler_(scheduler) {}

    std::set<std::string, std::less<>> loaded{"en"};
    std::vector<std::string> requested;

    bool isLoaded(std::string_view code) const { return loaded.count(code) > 0; }

    Future<bool> load(std::string_view code) {
        requested.emplace_back(code);
        auto [entry, inserted] = pending_.try_emplace(std::string(code), nullptr);
        if (inserted) {
            entry->second = std::make_shared<Promise<bool>>(scheduler_);
        }
        return entry->second->future();
    }

    // Completes the load of `code` (with `ok`); false when none was under way.
    bool finish(const std::string& code, bool ok = true) {
        const auto found = pending_.find(code);
        if (found == pending_.end()) {
            return false;
        }
        if (ok) {
            loaded.insert(code);
        }
        found->second->setValue(ok);
        pending_.erase(found);
        return true;
    }

private:
    Scheduler& scheduler_;
    std::map<std::string, std::shared_ptr<Promise<bool>>, std::less<>> pending_;
};

}  // namespace quorvel::testing_support
