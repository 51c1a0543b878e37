#include "shared/shell/data_saver_service.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace quorvel::shell {

DataSaverService::DataSaverService(PreferencesStore& preferences, std::function<void()> onLoaded) {
    state_->onLoaded = std::move(onLoaded);
    try {
        preferences.getBool(std::string(kDataSaverPreference)).onComplete([state = state_](const auto& outcome) {
            if (!state->alive) {
                return;
            }
            if (outcome.ok()) {
                state->enabled = outcome.value().value_or(false);
            }
            if (state->onLoaded) {
                state->onLoaded();
            }
        });
    } catch (const std::exception&) {
        // An unreadable store leaves data saving off; nothing to report.
    }
}

DataSaverService::~DataSaverService() { state_->alive = false; }

}  // namespace quorvel::shell
