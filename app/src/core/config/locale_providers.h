#pragma once

// The providers of the interface language: the choice the boot read, the user's current choice
// (LocaleNotifier) and a counter that views caching texts rebuild on.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/async/future.h"
#include "core/config/locale_notifier.h"
#include "core/locale/app_locale.h"
#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/providers/state_provider.h"

namespace quorvel {

// The stored choice the boot read within its limit; nothing by default. The boot overrides it.
inline const auto bootstrapLocaleProvider =
    Provider<std::optional<AppLocale>>("bootstrapLocaleProvider", [](Ref&) { return std::optional<AppLocale>(); });

// Starts at 0; raised by one each time a language's texts were loaded anew.
inline const auto localeResourcesRevisionProvider =
    StateProvider<int>("localeResourcesRevisionProvider", [](Ref&) { return 0; });

// A language's texts: whether they are ready, and loading them (never fails).
struct LocaleResources {
    std::function<bool(std::string_view languageCode)> isLoaded;
    std::function<Future<bool>(std::string_view languageCode)> load;
};

// The application's texts: the UI text tables and the message catalog (ensureLocaleResources).
LocaleResources appLocaleResources(Ref& ref);
inline const auto localeResourcesProvider = Provider<LocaleResources>("localeResourcesProvider", appLocaleResources);

// The notifier over the providers above, the preferences store, the device's languages and the
// account language service.
std::shared_ptr<LocaleNotifier> createLocaleNotifier(Ref& ref);

// The user's current choice: a locale, or nothing to follow the device.
inline const auto localeNotifierProvider =
    StateNotifierProvider<LocaleNotifier>("localeNotifierProvider", createLocaleNotifier);

}  // namespace quorvel
