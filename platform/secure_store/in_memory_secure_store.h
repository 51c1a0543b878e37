#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/async/scheduler.h"
#include "secure_store/secure_store.h"

namespace quorvel::secure_store {

enum class SecureStoreOperation { read, write, remove, containsKey };
inline constexpr std::size_t kSecureStoreOperationCount = 4;

// A secret store in memory, for tests: answers at once, or per operation fails or holds its
// answer until released, so that callers' error paths and waiting can be checked on a
// ManualScheduler. A held call takes effect when it is released, not when it is made.
class InMemorySecureStore final : public SecureStore {
public:
    explicit InMemorySecureStore(Scheduler& scheduler);

    // While set, calls of `operation` fail with the failure (by default a SecureStoreError)
    // and change nothing.
    void setFailing(SecureStoreOperation operation, bool failing = true);
    void setFailure(std::exception_ptr failure);
    // While set, calls of `operation` wait for releaseHeld().
    void setHolding(SecureStoreOperation operation, bool holding = true);
    // Performs the held calls, oldest first; returns how many.
    std::size_t releaseHeld();
    std::size_t heldCount() const noexcept { return held_.size(); }

    std::size_t callCount(SecureStoreOperation operation) const;
    // The entries as they are now, for seeding and inspection.
    std::map<std::string, std::string>& entries() noexcept { return entries_; }

    Future<std::optional<std::string>> read(const std::string& key) override;
    Future<void> write(const std::string& key, std::string value) override;
    Future<void> remove(const std::string& key) override;
    Future<bool> containsKey(const std::string& key) override;

private:
    template <class T>
    Future<T> run(SecureStoreOperation operation, const std::string& key, std::function<T()> perform);

    Scheduler& scheduler_;
    std::map<std::string, std::string> entries_;
    std::array<bool, kSecureStoreOperationCount> failing_{};
    std::array<bool, kSecureStoreOperationCount> holding_{};
    std::array<std::size_t, kSecureStoreOperationCount> calls_{};
    std::exception_ptr failure_;
    std::vector<std::function<void()>> held_;
};

}  // namespace quorvel::secure_store
