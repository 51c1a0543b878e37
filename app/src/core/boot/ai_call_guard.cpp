#include "core/boot/ai_call_guard.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace quorvel::boot {
namespace {

DefaultAiCallGuard*& processGuard() {
    static DefaultAiCallGuard* guard = nullptr;
    return guard;
}

}  // namespace

DefaultAiCallGuard::DefaultAiCallGuard(std::shared_ptr<AiModeStore> store) : store_(std::move(store)) {
    if (!store_) {
        throw std::invalid_argument("DefaultAiCallGuard needs an AI mode store");
    }
}

DefaultAiCallGuard::~DefaultAiCallGuard() {
    *self_ = nullptr;
}

DefaultAiCallGuard& DefaultAiCallGuard::installShared(PreferencesAiModeStore::PreferencesSource preferences) {
    DefaultAiCallGuard*& guard = processGuard();
    if (guard != nullptr) {
        throw std::logic_error("the AI call guard is already installed");
    }
    // Never destroyed: calls may ask the guard until the process ends.
    guard = std::make_unique<DefaultAiCallGuard>(std::make_shared<PreferencesAiModeStore>(std::move(preferences)))
                .release();
    return *guard;
}

DefaultAiCallGuard* DefaultAiCallGuard::shared() {
    return processGuard();
}

Future<void> DefaultAiCallGuard::restore() {
    std::weak_ptr<DefaultAiCallGuard*> weak = self_;
    return store_->readMode().then([weak](const std::optional<AiMode>& mode) {
        const auto self = weak.lock();
        if (self && *self != nullptr && mode) {
            (*self)->storedMode_ = *mode;
        }
    });
}

void DefaultAiCallGuard::applyPolicy(bool blocksAi) {
    policyBlocksAi_ = blocksAi;
}

bool DefaultAiCallGuard::allows(bool cloudCall) const {
    switch (effectiveMode()) {
    case AiMode::on:
        return true;
    case AiMode::localOnly:
        return !cloudCall;
    case AiMode::off:
        return false;
    }
    return false;
}

void DefaultAiCallGuard::ensureAllowed(std::string_view feature, bool cloudCall) const {
    if (!allows(cloudCall)) {
        throw AiDisabled(std::string(feature), effectiveMode(), managedByOrganization());
    }
}

}  // namespace quorvel::boot
