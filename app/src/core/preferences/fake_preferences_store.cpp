#include "core/preferences/fake_preferences_store.h"

#include "core/preferences/preferences_errors.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace quorvel {
namespace {

constexpr std::size_t indexOf(PreferencesOperation operation) {
    return static_cast<std::size_t>(operation);
}

// Copies the outcome of an already completed future into a promise.
template <class T>
void forwardReady(const Future<T>& ready, Promise<T>& promise) {
    try {
        if constexpr (std::is_void_v<T>) {
            ready.value();
            promise.setValue();
        } else {
            promise.setValue(ready.value());
        }
    } catch (...) {
        promise.setException(std::current_exception());
    }
}

}  // namespace

FakePreferencesStore::FakePreferencesStore(Scheduler& scheduler)
    : scheduler_(scheduler),
      backing_(scheduler),
      failure_(std::make_exception_ptr(PreferencesStoreError("fake preferences failure"))) {
    behaviours_.fill(FakeBehaviour::Succeed);
}

void FakePreferencesStore::setBehaviour(PreferencesOperation operation, FakeBehaviour behaviour) {
    behaviours_.at(indexOf(operation)) = behaviour;
}

void FakePreferencesStore::setAllBehaviours(FakeBehaviour behaviour) {
    behaviours_.fill(behaviour);
}

void FakePreferencesStore::setFailure(std::exception_ptr failure) {
    failure_ = std::move(failure);
}

std::size_t FakePreferencesStore::releaseHung() {
    auto hung = std::exchange(hung_, {});
    for (auto& answer : hung) {
        answer();
    }
    return hung.size();
}

std::size_t FakePreferencesStore::callCount(PreferencesOperation operation) const {
    return calls_.at(indexOf(operation));
}

template <class T>
Future<T> FakePreferencesStore::run(PreferencesOperation operation, std::function<Future<T>()> perform) {
    ++calls_.at(indexOf(operation));
    switch (behaviours_.at(indexOf(operation))) {
        case FakeBehaviour::Succeed:
            return perform();
        case FakeBehaviour::Fail:
            return makeFailedFuture<T>(scheduler_, failure_);
        case FakeBehaviour::Hang:
            break;
    }
    auto promise = std::make_shared<Promise<T>>(scheduler_);
    Future<T> future = promise->future();
    hung_.push_back([promise, perform = std::move(perform)] { forwardReady(perform(), *promise); });
    return future;
}

Future<std::optional<PreferenceValue>> FakePreferencesStore::get(const std::string& key) {
    return run<std::optional<PreferenceValue>>(PreferencesOperation::Get, [this, key] { return backing_.get(key); });
}

Future<void> FakePreferencesStore::set(const std::string& key, PreferenceValue value) {
    return run<void>(PreferencesOperation::Set, [this, key, value = std::move(value)] { return backing_.set(key, value); });
}

Future<void> FakePreferencesStore::remove(const std::string& key) {
    return run<void>(PreferencesOperation::Remove, [this, key] { return backing_.remove(key); });
}

Future<bool> FakePreferencesStore::containsKey(const std::string& key) {
    return run<bool>(PreferencesOperation::ContainsKey, [this, key] { return backing_.containsKey(key); });
}

Future<std::vector<std::string>> FakePreferencesStore::keys() {
    return run<std::vector<std::string>>(PreferencesOperation::Keys, [this] { return backing_.keys(); });
}

Future<void> FakePreferencesStore::clear() {
    return run<void>(PreferencesOperation::Clear, [this] { return backing_.clear(); });
}

}  // namespace quorvel
