#include "core/navigation/quick_tool_preferences.h"

#include "core/logging/app_logger.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>

namespace quorvel::navigation {
namespace {

std::string encode(const std::vector<QuickTool>& tools) {
    nlohmann::json list = nlohmann::json::array();
    for (const QuickTool& tool : tools) {
        list.push_back(tool.toJson());
    }
    return list.dump();
}

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

QuickToolPreferences::QuickToolPreferences(PreferencesStore& store) : store_(store) {}

Future<std::vector<QuickTool>> QuickToolPreferences::load() {
    PreferencesStore& store = store_;
    Future<std::optional<std::string>> saved = store.getString(std::string(kHomeToolsConfigKey));
    Scheduler& scheduler = saved.scheduler();
    return saved
        .then([&store, &scheduler](const std::optional<std::string>& text) -> Future<std::vector<QuickTool>> {
            Promise<std::vector<QuickTool>> ready(scheduler);
            if (!text) {
                ready.setValue(defaultQuickTools());
                return ready.future();
            }
            QuickToolMerge merge = mergeSavedQuickTools(nlohmann::json::parse(*text), defaultQuickTools());
            if (!merge.save) {
                ready.setValue(std::move(merge.tools));
                return ready.future();
            }
            std::string encoded = encode(merge.tools);
            return store.setString(std::string(kHomeToolsConfigKey), std::move(encoded))
                .then([tools = std::move(merge.tools)] { return tools; });
        })
        .recover([](std::exception_ptr failure) {
            AppLogger::w("[HomeTools] the saved tool arrangement could not be used; showing the default tools",
                         describe(failure));
            return defaultQuickTools();
        });
}

Future<void> QuickToolPreferences::save(const std::vector<QuickTool>& tools) {
    return store_.setString(std::string(kHomeToolsConfigKey), encode(tools));
}

}  // namespace quorvel::navigation
