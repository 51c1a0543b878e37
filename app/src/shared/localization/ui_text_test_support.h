#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/async/future.h"
#include "core/async/manual_scheduler.h"
#include "shared/localization/ui_text_registry.h"

namespace quorvel::test_data {

// A loader the test completes by hand, counting how often it was started.
class ManualLoader {
public:
    using Tables = std::shared_ptr<const UiTextLocaleTables>;

    UiTextLocaleLoader loader() {
        return [this](Scheduler& scheduler) {
            ++calls;
            pending.push_back(std::make_unique<Promise<Tables>>(scheduler));
            return pending.back()->future();
        };
    }

    void succeed(UiTextLocaleTables tables = {}) {
        pending.at(0)->setValue(std::make_shared<const UiTextLocaleTables>(std::move(tables)));
        pending.erase(pending.begin());
    }
    void fail(const std::string& why) {
        pending.at(0)->setException(std::runtime_error(why));
        pending.erase(pending.begin());
    }

    int calls = 0;
    std::vector<std::unique_ptr<Promise<Tables>>> pending;
};

}  // namespace quorvel::test_data
