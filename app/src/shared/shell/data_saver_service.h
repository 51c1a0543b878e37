#pragma once

// Whether the user asked the app to save data. Read once when the service is created; the
// settings screen writes the same preference and the next start sees it.

#include <functional>
#include <memory>
#include <string_view>

#include "core/preferences/preferences_store.h"

namespace quorvel::shell {

inline constexpr std::string_view kDataSaverPreference = "data_saver_enabled";

class DataSaverService {
public:
    // Starts reading the preference without waiting; `onLoaded` runs once it was read.
    explicit DataSaverService(PreferencesStore& preferences, std::function<void()> onLoaded = {});
    DataSaverService(const DataSaverService&) = delete;
    DataSaverService& operator=(const DataSaverService&) = delete;
    ~DataSaverService();

    // False until loaded, when the preference is absent, and when it could not be read.
    bool enabled() const { return state_->enabled; }

private:
    struct State {
        bool alive = true;
        bool enabled = false;
        std::function<void()> onLoaded;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace quorvel::shell
