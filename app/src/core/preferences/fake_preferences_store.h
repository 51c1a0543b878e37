#pragma once

#include "core/async/scheduler.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "core/preferences/preferences_store.h"

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace quorvel {

// Operations of a PreferencesStore, as the fake counts and steers them. The typed getters and
// setters count as Get and Set.
enum class PreferencesOperation { Get, Set, Remove, ContainsKey, Keys, Clear };
inline constexpr std::size_t kPreferencesOperationCount = static_cast<std::size_t>(PreferencesOperation::Clear) + 1;

enum class FakeBehaviour {
    Succeed,  // answer from the in-memory values at once
    Hang,     // answer only when released (or fail with BrokenPromise when the fake goes away)
    Fail,     // fail with the configured exception, touching nothing
};

// Test double over an InMemoryPreferencesStore whose answers can be delayed indefinitely or made
// to fail, per operation, so callers' time-outs and error paths can be tested on a
// ManualScheduler. Hung calls take effect when released, not when made.
class FakePreferencesStore final : public PreferencesStore {
public:
    explicit FakePreferencesStore(Scheduler& scheduler);

    void setBehaviour(PreferencesOperation operation, FakeBehaviour behaviour);
    void setAllBehaviours(FakeBehaviour behaviour);
    // What Fail fails with; by default a PreferencesStoreError.
    void setFailure(std::exception_ptr failure);

    // Answers every hung call, oldest first, against the values as they are now; returns how many.
    std::size_t releaseHung();
    std::size_t hungCount() const noexcept { return hung_.size(); }
    std::size_t callCount(PreferencesOperation operation) const;

    // The values behind the fake, for seeding and inspection.
    InMemoryPreferencesStore& backing() noexcept { return backing_; }

    Future<std::optional<PreferenceValue>> get(const std::string& key) override;
    Future<void> set(const std::string& key, PreferenceValue value) override;
    Future<void> remove(const std::string& key) override;
    Future<bool> containsKey(const std::string& key) override;
    Future<std::vector<std::string>> keys() override;
    Future<void> clear() override;

private:
    template <class T>
    Future<T> run(PreferencesOperation operation, std::function<Future<T>()> perform);

    Scheduler& scheduler_;
    InMemoryPreferencesStore backing_;
    std::array<FakeBehaviour, kPreferencesOperationCount> behaviours_{};
    std::array<std::size_t, kPreferencesOperationCount> calls_{};
    std::exception_ptr failure_;
    std::vector<std::function<void()>> hung_;
};

}  // namespace quorvel
