#include "shared/language/app_localizations_delegate.h"

#include <algorithm>

#include "l10n/app_language.h"

namespace quorvel {

bool QuorvelAppLocalizationsDelegate::isSupported(std::string_view locale) const {
  const std::string code = canonicalLanguageCode(locale);
  return std::find(kAppLanguageCodes.begin(), kAppLanguageCodes.end(), code) !=
         kAppLanguageCodes.end();
}

Future<const AppLocalizations*> QuorvelAppLocalizationsDelegate::load(std::string_view locale,
                                                                      Scheduler& scheduler) const {
  const AppLocalizations* catalog = &lookupAppLocalizations(canonicalLanguageCode(locale));
  return makeReadyFuture(scheduler, catalog);
}

}  // namespace quorvel
