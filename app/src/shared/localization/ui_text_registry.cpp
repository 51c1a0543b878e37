#include "shared/localization/ui_text_registry.h"

#include <optional>
#include <stdexcept>

#include "core/logging/app_logger.h"
#include "regex/utf16.h"
#include "shared/localization/ui_text_template.h"
#include "text/white_space.h"

namespace quorvel {

namespace {

using text::isUnicodeWhiteSpace;

constexpr std::string_view kSourceLanguage = "en";

bool isBlank(std::string_view text) {
    for (const char16_t unit : regex::toUtf16(text)) {
        if (!isUnicodeWhiteSpace(unit)) {
            return false;
        }
    }
    return true;
}

const std::string* lookUp(const UiTextMap& map, std::string_view text) {
    const auto found = map.find(text);
    return found == map.end() ? nullptr : &found->second;
}

std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// A future that completes with `value` from a posted task, never inside the caller.
Future<bool> completeLater(Scheduler& scheduler, bool value) {
    auto promise = std::make_shared<Promise<bool>>(scheduler);
    Future<bool> future = promise->future();
    scheduler.post([promise, value] { promise->setValue(value); });
    return future;
}

}  // namespace

// One language's tables with its templates, compiled on the first template lookup.
// Installing the language again replaces the whole object, dropping the compiled templates.
struct UiTextRegistry::Installed {
    explicit Installed(std::shared_ptr<const UiTextLocaleTables> t) : tables(std::move(t)) {}

    const std::vector<UiTextTemplate>& templates() const {
        std::call_once(compileOnce, [this] { compiled = compileUiTextTemplates(tables->templates); });
        return compiled;
    }

    std::shared_ptr<const UiTextLocaleTables> tables;
    mutable std::once_flag compileOnce;
    mutable std::vector<UiTextTemplate> compiled;
};

UiTextRegistry::UiTextRegistry(UiTextLocaleLoaders loaders) : loaders_(std::move(loaders)) {}

UiTextRegistry::~UiTextRegistry() = default;

std::string UiTextRegistry::translate(std::string_view text, std::string_view code) const {
    if (code == kSourceLanguage || isBlank(text)) {
        return std::string(text);
    }
    const std::shared_ptr<const Installed> language = installed(code);
    if (language == nullptr) {
        return std::string(text);
    }
    const UiTextLocaleTables& tables = *language->tables;
    for (const UiTextMap* map : {&tables.overrides, &tables.strings, &tables.moreStrings, &tables.commonWords}) {
        if (const std::string* found = lookUp(*map, text)) {
            return *found;
        }
    }
    return matchUiTextTemplates(language->templates(), text).value_or(std::string(text));
}

bool UiTextRegistry::isLoaded(std::string_view code) const {
    return code == kSourceLanguage || installed(code) != nullptr;
}

void UiTextRegistry::install(std::string_view code, UiTextLocaleTables tables) {
    install(code, std::make_shared<const UiTextLocaleTables>(std::move(tables)));
}

void UiTextRegistry::install(std::string_view code, std::shared_ptr<const UiTextLocaleTables> tables) {
    if (tables == nullptr) {
        throw std::invalid_argument("UiTextRegistry::install needs tables");
    }
    auto language = std::make_shared<const Installed>(std::move(tables));
    const std::unique_lock lock(tablesMutex_);
    tables_.insert_or_assign(std::string(code), std::move(language));
}

std::shared_ptr<const UiTextRegistry::Installed> UiTextRegistry::installed(std::string_view code) const {
    const std::shared_lock lock(tablesMutex_);
    const auto found = tables_.find(code);
    return found == tables_.end() ? nullptr : found->second;
}

const UiTextLocaleLoader* UiTextRegistry::loaderFor(std::string_view code) const {
    for (const UiTextLocaleLoaderEntry& entry : loaders_) {
        if (entry.code == code) {
            return &entry.load;
        }
    }
    return nullptr;
}

bool UiTextRegistry::hasLoader(std::string_view code) const { return loaderFor(code) != nullptr; }

Future<bool> UiTextRegistry::load(std::string_view code, UiTextLoadErrorHandler onError, Scheduler& scheduler) {
    if (isLoaded(code)) {
        return completeLater(scheduler, true);
    }
    const UiTextLocaleLoader* loader = loaderFor(code);
    if (loader == nullptr) {
        return completeLater(scheduler, false);
    }
    auto promise = std::make_shared<Promise<bool>>(scheduler);
    {
        const std::lock_guard lock(inFlightMutex_);
        if (const auto running = inFlight_.find(code); running != inFlight_.end()) {
            return running->second;
        }
        inFlight_.emplace(std::string(code), promise->future());
    }
    Future<std::shared_ptr<const UiTextLocaleTables>> loading;
    try {
        loading = (*loader)(scheduler);
    } catch (...) {
        loading = makeFailedFuture<std::shared_ptr<const UiTextLocaleTables>>(scheduler, std::current_exception());
    }
    if (!loading.valid()) {
        loading = makeFailedFuture<std::shared_ptr<const UiTextLocaleTables>>(
            scheduler, std::logic_error("the UI text loader gave no future"));
    }
    loading.onComplete([this, language = std::string(code), promise, onError = std::move(onError)](
                           const Outcome<std::shared_ptr<const UiTextLocaleTables>>& outcome) {
        bool installedNow = false;
        std::exception_ptr error;
        if (!outcome.ok()) {
            error = outcome.failure();
        } else if (outcome.value() == nullptr) {
            error = std::make_exception_ptr(std::logic_error("the UI text loader gave no tables"));
        } else {
            install(language, outcome.value());
            installedNow = true;
        }
        if (error && onError) {
            try {
                onError(error);
            } catch (...) {
                // The handler only reports; its failure must not keep the load from finishing.
            }
        }
        {
            const std::lock_guard lock(inFlightMutex_);
            inFlight_.erase(language);
        }
        promise->setValue(installedNow);
    });
    return promise->future();
}

std::string uiTextLoadFailureMessage(std::string_view code) {
    return "UiText translation tables for \"" + std::string(code) + "\" failed to load; showing English until they do";
}

Future<bool> ensureUiTextLocale(UiTextRegistry& registry, std::string_view code, Scheduler& scheduler,
                                AppLogger& logger) {
    return registry.load(
        code,
        [&logger, message = uiTextLoadFailureMessage(code)](const std::exception_ptr& error) {
            logger.error(message, errorText(error));
        },
        scheduler);
}

}  // namespace quorvel
