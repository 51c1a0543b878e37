#pragma once

#include "core/async/future.h"
#include "core/preferences/preference_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// Port for the user's key-value preferences. Every call answers with a Future, because real
// backends may be slow; the in-memory and settings-file stores answer with ready futures.
//
// Keys are non-empty strings (a backend may reject more, failing with PreferencesStoreError).
// A value reads back with the type it was written with; a typed getter that meets another type
// fails with PreferenceTypeMismatch, and an absent key gives nullopt. Use on the thread of the
// scheduler the store was built with.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual Future<std::optional<PreferenceValue>> get(const std::string& key) = 0;
    virtual Future<void> set(const std::string& key, PreferenceValue value) = 0;
    // Removing an absent key succeeds.
    virtual Future<void> remove(const std::string& key) = 0;
    virtual Future<bool> containsKey(const std::string& key) = 0;
    // Every stored key, sorted.
    virtual Future<std::vector<std::string>> keys() = 0;
    virtual Future<void> clear() = 0;

    Future<std::optional<std::string>> getString(const std::string& key);
    Future<void> setString(const std::string& key, std::string value);
    Future<std::optional<bool>> getBool(const std::string& key);
    Future<void> setBool(const std::string& key, bool value);
    Future<std::optional<std::int64_t>> getInt(const std::string& key);
    Future<void> setInt(const std::string& key, std::int64_t value);
    Future<std::optional<double>> getDouble(const std::string& key);
    Future<void> setDouble(const std::string& key, double value);
    Future<std::optional<std::vector<std::string>>> getStringList(const std::string& key);
    Future<void> setStringList(const std::string& key, std::vector<std::string> value);

protected:
    // Throws PreferencesStoreError for an empty key.
    static void requireValidKey(const std::string& key);
};

}  // namespace quorvel
