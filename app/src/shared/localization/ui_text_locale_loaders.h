#pragma once

#include <array>
#include <span>
#include <string_view>

#include "l10n/embedded_file.h"
#include "shared/localization/ui_text_registry.h"

namespace quorvel {

// The languages with UI text tables, in loader order: every app language but English.
inline constexpr std::array<std::string_view, 23> kUiTextLocaleCodes{"ar", "cs", "da", "de", "es", "fi", "fr", "hi",
                                                                     "id", "it", "ja", "ko", "nb", "nl", "pl", "pt",
                                                                     "ru", "sv", "th", "tr", "uk", "vi", "zh"};

// One loader per language of kUiTextLocaleCodes, in that order. Each reads the language's
// table file (uitext/<code>.json, compiled into the binary) in a task posted to the scheduler,
// so loading stays asynchronous; a missing or unreadable file fails the load.
const UiTextLocaleLoaders& builtInUiTextLocaleLoaders();

namespace detail {

// The packaged table files (uitext/*.json).
std::span<const EmbeddedFile> embeddedUiTextFiles();

}  // namespace detail

}  // namespace quorvel
