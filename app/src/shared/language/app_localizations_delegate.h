#pragma once

#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "l10n/app_localizations.h"

namespace quorvel {

// Hands the message catalog of a locale's language to the localisation host. The catalog is
// built in, so loading never waits.
class QuorvelAppLocalizationsDelegate {
 public:
  // True when the locale's canonical language is one of the 24 app languages.
  [[nodiscard]] bool isSupported(std::string_view locale) const;

  // An already completed future with the language's catalog. Throws std::invalid_argument
  // (from lookupAppLocalizations) for a language outside the 24.
  [[nodiscard]] Future<const AppLocalizations*> load(std::string_view locale,
                                                     Scheduler& scheduler) const;

  [[nodiscard]] bool shouldReload() const { return false; }
};

}  // namespace quorvel
