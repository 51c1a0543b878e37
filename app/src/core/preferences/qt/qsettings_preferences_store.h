#pragma once

#include "core/async/scheduler.h"
#include "core/preferences/preferences_store.h"

#include <memory>
#include <string>

class QSettings;
class QString;

namespace quorvel {

// Preferences in an INI file, through QSettings. Every future is ready when returned; writes
// reach the file before the future completes (a failed write fails it with
// PreferencesStoreError).
//
// INI keeps text only, so each value is written in its text form (see preference_text.h) with
// its type recorded beside it in a reserved group; lists are written as QSettings string lists.
// Values without a recorded type (a hand-edited file) read back as strings, or as lists when
// QSettings reads a list. Keys use '/' to form groups as usual with QSettings; keys it would
// rewrite ('\\', empty segments, a leading or trailing '/') and the reserved group are refused.
// INI keys are case-insensitive on some platforms: do not rely on case alone to tell keys apart.
class QSettingsPreferencesStore final : public PreferencesStore {
public:
    // Group holding the recorded type of every value; not a usable key.
    static constexpr const char* kTypeGroup = "quorvel_types";

    QSettingsPreferencesStore(const std::string& filePath, Scheduler& scheduler);
    QSettingsPreferencesStore(const QSettingsPreferencesStore&) = delete;
    QSettingsPreferencesStore& operator=(const QSettingsPreferencesStore&) = delete;
    ~QSettingsPreferencesStore() override;

    Future<std::optional<PreferenceValue>> get(const std::string& key) override;
    Future<void> set(const std::string& key, PreferenceValue value) override;
    Future<void> remove(const std::string& key) override;
    Future<bool> containsKey(const std::string& key) override;
    Future<std::vector<std::string>> keys() override;
    Future<void> clear() override;

private:
    QString settingsKey(const std::string& key) const;
    PreferenceValue read(const QString& key) const;
    void removeExactly(const QString& key);
    void flush();

    Scheduler& scheduler_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace quorvel
