#pragma once

#include "core/async/scheduler.h"
#include "core/preferences/preferences_store.h"

#include <map>
#include <string>

namespace quorvel {

// Preferences held in memory for the life of the object; every future is ready when returned.
// For tests, and for sessions that must not touch the user's settings.
class InMemoryPreferencesStore final : public PreferencesStore {
public:
    explicit InMemoryPreferencesStore(Scheduler& scheduler);

    Future<std::optional<PreferenceValue>> get(const std::string& key) override;
    Future<void> set(const std::string& key, PreferenceValue value) override;
    Future<void> remove(const std::string& key) override;
    Future<bool> containsKey(const std::string& key) override;
    Future<std::vector<std::string>> keys() override;
    Future<void> clear() override;

    // Synchronous view, for seeding and inspecting in tests.
    const std::map<std::string, PreferenceValue>& values() const noexcept { return values_; }

private:
    Scheduler& scheduler_;
    std::map<std::string, PreferenceValue> values_;
};

}  // namespace quorvel
