#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/boot/ai_mode_store.h"
#include "shared/errors/ai_refusals.h"

namespace quorvel::boot {

// Decides whether an AI call may go ahead: the user's stored AI mode, overruled by the
// organisation policy when that turns AI off. Until the stored mode has been read the mode is
// kDefaultMode; until the policy is known nothing is blocked by it (the boot applies a blocking
// policy when the policy is late and a policy store exists). Use on the scheduler's thread.
class DefaultAiCallGuard {
public:
    static constexpr AiMode kDefaultMode = AiMode::on;

    explicit DefaultAiCallGuard(std::shared_ptr<AiModeStore> store);
    DefaultAiCallGuard(const DefaultAiCallGuard&) = delete;
    DefaultAiCallGuard& operator=(const DefaultAiCallGuard&) = delete;
    ~DefaultAiCallGuard();

    // Installs the process's guard over the preferences-backed store. Throws std::logic_error
    // when called twice.
    static DefaultAiCallGuard& installShared(PreferencesAiModeStore::PreferencesSource preferences);
    // The process's guard, or null before installShared.
    static DefaultAiCallGuard* shared();

    // Reads the stored mode and applies it when it arrives. Fails when the store does (the
    // mode then stays as it was).
    Future<void> restore();
    // The organisation's word: whether it turns AI off. Replaces an earlier one.
    void applyPolicy(bool blocksAi);

    bool policyKnown() const { return policyBlocksAi_.has_value(); }
    // The organisation policy has taken the AI mode over.
    bool managedByOrganization() const { return policyBlocksAi_.value_or(false); }
    AiMode storedMode() const { return storedMode_.value_or(kDefaultMode); }
    // Off while the organisation turns AI off, else the stored mode.
    AiMode effectiveMode() const { return managedByOrganization() ? AiMode::off : storedMode(); }

    // Whether a call may go ahead now: nothing in mode off, only on-device work in localOnly.
    bool allows(bool cloudCall) const;
    // Throws AiDisabled for `feature` when allows(cloudCall) is false.
    void ensureAllowed(std::string_view feature, bool cloudCall = true) const;

private:
    std::shared_ptr<AiModeStore> store_;
    std::optional<AiMode> storedMode_;
    std::optional<bool> policyBlocksAi_;
    // Restores that outlive the guard find it gone.
    std::shared_ptr<DefaultAiCallGuard*> self_ = std::make_shared<DefaultAiCallGuard*>(this);
};

}  // namespace quorvel::boot
