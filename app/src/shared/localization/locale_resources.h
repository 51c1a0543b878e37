#pragma once

#include <optional>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"

namespace quorvel {

class AppLogger;
class UiTextRegistry;

// The language resources a locale needs before it is shown: the message catalog (built in,
// ready at once) and the UI text tables (loaded on demand). Language codes here are a
// locale's language code with deprecated codes already replaced ("he", not "iw").
//
// The folding rule (supportedLanguageCode), the current app language (setCurrentAppLanguage,
// currentLanguageCode) and currentAppLocalizations live with the catalog in
// "l10n/app_language.h" and "l10n/app_localizations.h", included here.

// Makes both resources of `languageCode` ready: true when the UI text tables are installed
// (or not needed, for "en") and the catalog has the language. Never fails: a failed table
// load (logged) or a language outside the 24 gives false. Concurrent calls for one language
// share one table load.
Future<bool> ensureLocaleResources(std::string_view languageCode, Scheduler& scheduler);
// As above against a registry and logger of the caller's.
Future<bool> ensureLocaleResources(std::string_view languageCode, Scheduler& scheduler, UiTextRegistry& registry,
                                   AppLogger& logger);

// The catalog of `languageCode` when it is one of the 24 app languages (exactly, no folding),
// otherwise null; completes from a posted task.
Future<const AppLocalizations*> ensureAppLocalizations(std::string_view languageCode, Scheduler& scheduler);

// The catalog for a place in the UI: that of the language of the nearest localizations host
// (`hostLanguageCode`), or the English catalog when there is no host or it names no app
// language. Never fails.
const AppLocalizations& l10n(std::optional<std::string_view> hostLanguageCode);

// lookupAppLocalizations by another name, for callers that mark the lookup as synchronous.
const AppLocalizations& lookupAppLocalizationsSync(std::string_view languageCode);

}  // namespace quorvel
