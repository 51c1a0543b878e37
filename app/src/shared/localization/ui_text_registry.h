#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "shared/localization/ui_text_locale_tables.h"

namespace quorvel {

class AppLogger;

// Brings one language's tables in, asynchronously; the future fails when they cannot be had.
using UiTextLocaleLoader = std::function<Future<std::shared_ptr<const UiTextLocaleTables>>(Scheduler&)>;

struct UiTextLocaleLoaderEntry {
    std::string code;
    UiTextLocaleLoader load;
};
using UiTextLocaleLoaders = std::vector<UiTextLocaleLoaderEntry>;

// Told about a load that failed. C++ exceptions carry no stack trace, so the error is all.
using UiTextLoadErrorHandler = std::function<void(std::exception_ptr error)>;

// Installed UI text tables by language, their compiled templates, and the loads under way.
// The application uses the one process-wide registry behind UiTextTranslations; tests make
// their own with loaders of their own.
//
// translate, isLoaded and install may be called from any thread; load runs its continuations
// on the scheduler it is given, which must outlive the load. The registry must outlive its
// loads too.
class UiTextRegistry {
public:
    explicit UiTextRegistry(UiTextLocaleLoaders loaders);
    ~UiTextRegistry();
    UiTextRegistry(const UiTextRegistry&) = delete;
    UiTextRegistry& operator=(const UiTextRegistry&) = delete;

    // The translation of `text` into the language `code`, or `text` itself: for "en", for a
    // blank text, for a language without tables, and for a text that no table or template has.
    // Exact tables first (overrides, strings, moreStrings, commonWords), then the templates,
    // the one with the most literal text winning. Never fails.
    std::string translate(std::string_view text, std::string_view code) const;

    // True for "en" and for a language whose tables are installed.
    bool isLoaded(std::string_view code) const;

    // Stores the tables under `code`, replacing earlier ones and their compiled templates.
    void install(std::string_view code, UiTextLocaleTables tables);
    void install(std::string_view code, std::shared_ptr<const UiTextLocaleTables> tables);

    // Loads and installs the tables of `code`: true once installed (at once for "en" and an
    // installed language), false for a language without a loader or a failed load, after
    // telling `onError` (whose own exceptions are ignored). Requests for a language whose
    // load is under way share that load. The future never completes inside this call.
    Future<bool> load(std::string_view code, UiTextLoadErrorHandler onError, Scheduler& scheduler);

    bool hasLoader(std::string_view code) const;

private:
    struct Installed;

    std::shared_ptr<const Installed> installed(std::string_view code) const;
    const UiTextLocaleLoader* loaderFor(std::string_view code) const;

    const UiTextLocaleLoaders loaders_;
    mutable std::shared_mutex tablesMutex_;
    std::map<std::string, std::shared_ptr<const Installed>, std::less<>> tables_;
    std::mutex inFlightMutex_;
    std::map<std::string, Future<bool>, std::less<>> inFlight_;
};

// The failure log line of ensureUiTextLocale for a language.
std::string uiTextLoadFailureMessage(std::string_view code);

// registry.load with an error handler that logs the failure on `logger` at error level:
// "UiText translation tables for \"<code>\" failed to load; showing English until they do",
// with the error's text.
Future<bool> ensureUiTextLocale(UiTextRegistry& registry, std::string_view code, Scheduler& scheduler,
                                AppLogger& logger);

}  // namespace quorvel
