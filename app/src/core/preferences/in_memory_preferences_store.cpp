#include "core/preferences/in_memory_preferences_store.h"

#include "core/preferences/detail/answer_now.h"

#include <utility>

namespace quorvel {

InMemoryPreferencesStore::InMemoryPreferencesStore(Scheduler& scheduler) : scheduler_(scheduler) {}

Future<std::optional<PreferenceValue>> InMemoryPreferencesStore::get(const std::string& key) {
    return detail::answerNow(scheduler_, [&]() -> std::optional<PreferenceValue> {
        requireValidKey(key);
        const auto found = values_.find(key);
        if (found == values_.end()) {
            return std::nullopt;
        }
        return found->second;
    });
}

Future<void> InMemoryPreferencesStore::set(const std::string& key, PreferenceValue value) {
    return detail::answerNow(scheduler_, [&] {
        requireValidKey(key);
        values_.insert_or_assign(key, std::move(value));
    });
}

Future<void> InMemoryPreferencesStore::remove(const std::string& key) {
    return detail::answerNow(scheduler_, [&] {
        requireValidKey(key);
        values_.erase(key);
    });
}

Future<bool> InMemoryPreferencesStore::containsKey(const std::string& key) {
    return detail::answerNow(scheduler_, [&] {
        requireValidKey(key);
        return values_.contains(key);
    });
}

Future<std::vector<std::string>> InMemoryPreferencesStore::keys() {
    return detail::answerNow(scheduler_, [&] {
        std::vector<std::string> all;
        all.reserve(values_.size());
        for (const auto& entry : values_) {
            all.push_back(entry.first);
        }
        return all;
    });
}

Future<void> InMemoryPreferencesStore::clear() {
    return detail::answerNow(scheduler_, [&] { values_.clear(); });
}

}  // namespace quorvel
