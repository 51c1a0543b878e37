#include "core/boot/ai_mode_store.h"

#include <string>

namespace quorvel::boot {

std::optional<AiMode> aiModeFromName(std::string_view name) {
    for (AiMode mode : {AiMode::on, AiMode::localOnly, AiMode::off}) {
        if (name == aiModeName(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

Future<std::optional<AiMode>> PreferencesAiModeStore::readMode() {
    return preferences_()
        .getString(std::string(kAiModePreferenceKey))
        .then([](const std::optional<std::string>& stored) -> std::optional<AiMode> {
            if (!stored) {
                return std::nullopt;
            }
            return aiModeFromName(*stored);
        });
}

}  // namespace quorvel::boot
