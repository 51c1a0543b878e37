#include "core/preferences/preferences_store.h"

#include "core/preferences/preferences_errors.h"

#include <exception>
#include <utility>
#include <variant>

namespace quorvel {
namespace {

// Narrows a raw read to one type. A ready read stays ready, so stores that answer at once
// keep answering at once through the typed getters too.
template <class V>
Future<std::optional<V>> typed(const std::string& key, const Future<std::optional<PreferenceValue>>& raw) {
    auto narrow = [key](const std::optional<PreferenceValue>& value) -> std::optional<V> {
        if (!value) {
            return std::nullopt;
        }
        if (const V* typedValue = std::get_if<V>(&*value)) {
            return *typedValue;
        }
        throw PreferenceTypeMismatch(key, preferenceTypeOf(PreferenceValue(V{})), preferenceTypeOf(*value));
    };
    if (!raw.isReady()) {
        return raw.then(std::move(narrow));
    }
    Scheduler& scheduler = raw.scheduler();
    try {
        return makeReadyFuture<std::optional<V>>(scheduler, narrow(raw.value()));
    } catch (...) {
        return makeFailedFuture<std::optional<V>>(scheduler, std::current_exception());
    }
}

}  // namespace

void PreferencesStore::requireValidKey(const std::string& key) {
    if (key.empty()) {
        throw PreferencesStoreError("preference keys must not be empty");
    }
}

Future<std::optional<std::string>> PreferencesStore::getString(const std::string& key) {
    return typed<std::string>(key, get(key));
}

Future<void> PreferencesStore::setString(const std::string& key, std::string value) {
    return set(key, PreferenceValue(std::move(value)));
}

Future<std::optional<bool>> PreferencesStore::getBool(const std::string& key) {
    return typed<bool>(key, get(key));
}

Future<void> PreferencesStore::setBool(const std::string& key, bool value) {
    return set(key, PreferenceValue(value));
}

Future<std::optional<std::int64_t>> PreferencesStore::getInt(const std::string& key) {
    return typed<std::int64_t>(key, get(key));
}

Future<void> PreferencesStore::setInt(const std::string& key, std::int64_t value) {
    return set(key, PreferenceValue(value));
}

Future<std::optional<double>> PreferencesStore::getDouble(const std::string& key) {
    return typed<double>(key, get(key));
}

Future<void> PreferencesStore::setDouble(const std::string& key, double value) {
    return set(key, PreferenceValue(value));
}

Future<std::optional<std::vector<std::string>>> PreferencesStore::getStringList(const std::string& key) {
    return typed<std::vector<std::string>>(key, get(key));
}

Future<void> PreferencesStore::setStringList(const std::string& key, std::vector<std::string> value) {
    return set(key, PreferenceValue(std::move(value)));
}

}  // namespace quorvel
