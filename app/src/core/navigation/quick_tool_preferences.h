#pragma once

#include "core/async/future.h"
#include "core/navigation/quick_tool.h"
#include "core/preferences/preferences_store.h"

#include <string_view>
#include <vector>

namespace quorvel::navigation {

// The preference that keeps the person's arrangement of the home dashboard's tools: a JSON list of
// {"id", "isVisible", "order", "isWebOnly"} objects, stored as text.
inline constexpr std::string_view kHomeToolsConfigKey = "home_tools_config";

// Reads and writes the arrangement of the quick tools through the preferences store.
class QuickToolPreferences {
public:
    // The store must outlive the object and every call in flight.
    explicit QuickToolPreferences(PreferencesStore& store);

    // The saved arrangement merged into the defaults. When the merge asks for it, the merged list
    // is written back before the future completes. Any failure (unreadable store, text that is not
    // JSON, values of the wrong type, a failed write-back) gives the defaults and logs a warning;
    // the future never fails.
    Future<std::vector<QuickTool>> load();

    // Stores the arrangement; fails when the store does.
    Future<void> save(const std::vector<QuickTool>& tools);

private:
    PreferencesStore& store_;
};

}  // namespace quorvel::navigation
