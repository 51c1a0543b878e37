#pragma once

// Which of the 24 app languages the interface speaks: the user's choice, else the first
// device language the app supports, else English.
//
// Related functions live with their data and are not repeated here: localeDisplayName and
// localeFlag in "shared/language/language_names.h", bestSpeechLocaleId in
// "shared/localization/speech_locale.h", lookupAppLocalizations in "l10n/app_localizations.h".

#include <optional>
#include <span>
#include <string>

#include "core/locale/app_language_tag.h"
#include "core/locale/app_locale.h"

namespace quorvel {

// The app language of a locale: its canonical language code (deprecated codes replaced, as
// "iw" -> "he") folded with appLanguageForTag; nothing when that is not one of the 24.
std::optional<std::string> appLanguageOf(const AppLocale& locale);

// The first device locale, in the platform's order, whose canonical language is an app
// language, reduced to that code; English when none is. No list counts as an empty one.
AppLocale resolveDeviceLocale(std::optional<std::span<const std::string>> deviceLocales);

// The language in effect: the chosen locale's app language when it has one, otherwise the
// device's (resolveDeviceLocale). Always one of the 24 codes.
std::string effectiveLocaleCode(const std::optional<AppLocale>& chosen, std::span<const std::string> deviceLocales);
// As above with this desktop's languages (systemDeviceLocales, "core/locale/device_locales.h").
std::string effectiveLocaleCode(const std::optional<AppLocale>& chosen);

}  // namespace quorvel
