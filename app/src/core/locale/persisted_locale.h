#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/locale/app_locale.h"
#include "core/preferences/preferences_store.h"

namespace quorvel {

// Preference (text): the canonical code of the user's explicit language choice; absent while
// the user has not chosen.
inline constexpr std::string_view kAppLocalePreferenceKey = "app_locale";

// Starts loading a language's texts; true once they are ready. Never fails.
using LocaleResourceLoader = std::function<Future<bool>(std::string_view languageCode)>;

// The stored language choice: the "app_locale" text folded with appLanguageForTag, as a
// locale of that code; nothing when it is absent, malformed or unreadable. A found language's
// texts start loading through `loadResources` without being waited for. Never fails. The store
// must outlive the returned future.
Future<std::optional<AppLocale>> readPersistedLocale(PreferencesStore& store, Scheduler& scheduler,
                                                     LocaleResourceLoader loadResources);
// As above, loading with ensureLocaleResources.
Future<std::optional<AppLocale>> readPersistedLocale(PreferencesStore& store, Scheduler& scheduler);

}  // namespace quorvel
