#include "secure_store/in_memory_secure_store.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "secure_store/secure_store_error.h"

namespace quorvel::secure_store {

namespace {

std::size_t indexOf(SecureStoreOperation operation) { return static_cast<std::size_t>(operation); }

}  // namespace

InMemorySecureStore::InMemorySecureStore(Scheduler& scheduler)
    : scheduler_(scheduler),
      failure_(std::make_exception_ptr(SecureStoreError("the test store was told to fail"))) {}

void InMemorySecureStore::setFailing(SecureStoreOperation operation, bool failing) {
    failing_[indexOf(operation)] = failing;
}

void InMemorySecureStore::setFailure(std::exception_ptr failure) { failure_ = std::move(failure); }

void InMemorySecureStore::setHolding(SecureStoreOperation operation, bool holding) {
    holding_[indexOf(operation)] = holding;
}

std::size_t InMemorySecureStore::releaseHeld() {
    std::vector<std::function<void()>> held = std::move(held_);
    held_.clear();
    for (auto& answer : held) {
        answer();
    }
    return held.size();
}

std::size_t InMemorySecureStore::callCount(SecureStoreOperation operation) const { return calls_[indexOf(operation)]; }

template <class T>
Future<T> InMemorySecureStore::run(SecureStoreOperation operation, const std::string& key,
                                   std::function<T()> perform) {
    ++calls_[indexOf(operation)];
    auto promise = std::make_shared<Promise<T>>(scheduler_);
    Future<T> result = promise->future();
    if (failing_[indexOf(operation)]) {
        promise->setException(failure_);
        return result;
    }
    auto answer = [promise, key, perform = std::move(perform)] {
        if (key.empty()) {
            promise->setException(SecureStoreError("an entry name must not be empty"));
            return;
        }
        if constexpr (std::is_void_v<T>) {
            perform();
            promise->setValue();
        } else {
            promise->setValue(perform());
        }
    };
    if (holding_[indexOf(operation)]) {
        held_.push_back(std::move(answer));
    } else {
        answer();
    }
    return result;
}

Future<std::optional<std::string>> InMemorySecureStore::read(const std::string& key) {
    return run<std::optional<std::string>>(SecureStoreOperation::read, key,
                                           [this, key]() -> std::optional<std::string> {
                                               const auto found = entries_.find(key);
                                               if (found == entries_.end()) {
                                                   return std::nullopt;
                                               }
                                               return found->second;
                                           });
}

Future<void> InMemorySecureStore::write(const std::string& key, std::string value) {
    return run<void>(SecureStoreOperation::write, key,
                     [this, key, value = std::move(value)] { entries_[key] = value; });
}

Future<void> InMemorySecureStore::remove(const std::string& key) {
    return run<void>(SecureStoreOperation::remove, key, [this, key] { entries_.erase(key); });
}

Future<bool> InMemorySecureStore::containsKey(const std::string& key) {
    return run<bool>(SecureStoreOperation::containsKey, key, [this, key] { return entries_.contains(key); });
}

}  // namespace quorvel::secure_store
