#include "core/locale/locale_selection.h"

#include "core/locale/device_locales.h"
#include "l10n/app_language.h"

namespace quorvel {

namespace {

constexpr const char* kFallbackLanguage = "en";

}  // namespace

std::optional<std::string> appLanguageOf(const AppLocale& locale) {
    return appLanguageForTag(canonicalLanguageCode(locale.languageCode));
}

AppLocale resolveDeviceLocale(std::optional<std::span<const std::string>> deviceLocales) {
    if (deviceLocales) {
        for (const std::string& device : *deviceLocales) {
            if (std::optional<std::string> code = appLanguageOf(AppLocale{device})) {
                return AppLocale{std::move(*code)};
            }
        }
    }
    return AppLocale{kFallbackLanguage};
}

std::string effectiveLocaleCode(const std::optional<AppLocale>& chosen, std::span<const std::string> deviceLocales) {
    if (chosen) {
        if (std::optional<std::string> code = appLanguageOf(*chosen)) {
            return *code;
        }
    }
    return canonicalLanguageCode(resolveDeviceLocale(deviceLocales).languageCode);
}

std::string effectiveLocaleCode(const std::optional<AppLocale>& chosen) {
    const std::vector<std::string> device = systemDeviceLocales();
    return effectiveLocaleCode(chosen, device);
}

}  // namespace quorvel
