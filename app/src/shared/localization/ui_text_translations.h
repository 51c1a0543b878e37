#pragma once

#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "shared/localization/ui_text_locale_tables.h"
#include "shared/localization/ui_text_registry.h"

namespace quorvel {

// The process-wide UI text registry: the tables that translate English texts written inline in
// the code into the app languages. Documented process-wide state (one app, one set of
// installed languages); it lives for the life of the process and starts with no language
// installed, so every text shows in English until its language's tables are loaded.
class UiTextTranslations {
public:
    UiTextTranslations() = delete;

    // The translation of `text` into `code`, or `text` when there is none (see
    // UiTextRegistry::translate). Never fails.
    static std::string translate(std::string_view text, std::string_view code);
    static bool isLoaded(std::string_view code);
    static void install(std::string_view code, UiTextLocaleTables tables);

    // The registry behind the calls above, with the packaged loaders.
    static UiTextRegistry& registry();
};

// Loads the packaged tables of `code` into the process-wide registry (UiTextRegistry::load).
// The scheduler is the UI thread's; it must outlive the load.
Future<bool> loadUiTextLocale(std::string_view code, UiTextLoadErrorHandler onError, Scheduler& scheduler);

// loadUiTextLocale that logs a failure through AppLogger at error level.
Future<bool> ensureUiTextLocale(std::string_view code, Scheduler& scheduler);

}  // namespace quorvel
