#pragma once

#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel {

class AppLogger;
class UiTextRegistry;

// Exists once the UI texts of the requested language can be shown; carries nothing.
struct UiTextLocalizations {};

// True when the UI texts of the locale's language need no loading: English, or a language whose
// tables are installed. The locale's language is read in canonical form ("iw" is "he").
[[nodiscard]] bool isUiTextLanguageReady(std::string_view locale, const UiTextRegistry& registry);
[[nodiscard]] bool isUiTextLanguageReady(std::string_view locale);

// Holds a locale back until its UI text tables and catalog part are loaded, so the first frame in
// a new language is already translated. The root application registers it first.
class UiTextLocalizationsDelegate {
 public:
  // The 24 app languages; the root application never resolves to anything else.
  [[nodiscard]] bool isSupported(std::string_view locale) const;

  // Complete at once for a ready language, so switching to one never delays a frame; otherwise
  // once ensureLocaleResources finishes, whether or not the loads succeeded (a failed table
  // leaves the English texts showing). Never fails.
  [[nodiscard]] Future<UiTextLocalizations> load(std::string_view locale, Scheduler& scheduler) const;
  [[nodiscard]] Future<UiTextLocalizations> load(std::string_view locale, Scheduler& scheduler,
                                                 UiTextRegistry& registry, AppLogger& logger) const;

  // Loaded tables stay in memory, so only a change of locale calls load again.
  [[nodiscard]] bool shouldReload() const { return false; }
};

}  // namespace quorvel
