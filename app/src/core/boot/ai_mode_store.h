#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/async/future.h"
#include "core/preferences/preferences_store.h"
#include "shared/errors/ai_refusals.h"

namespace quorvel::boot {

// Where the user's AI mode is kept.
class AiModeStore {
public:
    virtual ~AiModeStore() = default;
    // The stored mode; nothing when none (or none usable) is stored. Fails when the store does.
    virtual Future<std::optional<AiMode>> readMode() = 0;
};

// Preference (text): the user's AI mode by name ("on", "localOnly", "off").
inline constexpr std::string_view kAiModePreferenceKey = "quorvel_ai_mode_v1";

// The mode in the device preferences under kAiModePreferenceKey; another text reads as none.
class PreferencesAiModeStore final : public AiModeStore {
public:
    // Yields the preferences when first needed: the store may be created before them.
    using PreferencesSource = std::function<PreferencesStore&()>;

    explicit PreferencesAiModeStore(PreferencesSource preferences) : preferences_(std::move(preferences)) {}

    Future<std::optional<AiMode>> readMode() override;

private:
    PreferencesSource preferences_;
};

// The mode with the name, in the spelling of aiModeName; nothing for any other text.
std::optional<AiMode> aiModeFromName(std::string_view name);

}  // namespace quorvel::boot
