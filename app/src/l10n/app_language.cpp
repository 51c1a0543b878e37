#include "l10n/app_language.h"

#include <unicode/locid.h>

#include <algorithm>
#include <mutex>

namespace quorvel {

namespace {

// What currentLanguageCode reads when no default locale was set.
constexpr std::string_view kUnsetLocaleTag = "en_US";

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::mutex& languageMutex() {
    static std::mutex mutex;
    return mutex;
}

// Process-wide by design: the formatting default is one per process, like the app language.
std::string& currentTag() {
    static std::string tag;
    return tag;
}

}  // namespace

std::optional<std::string> supportedLanguageCode(std::string_view code,
                                                 std::optional<std::span<const std::string_view>> supported) {
    std::string folded(code);
    std::transform(folded.begin(), folded.end(), folded.begin(), asciiLower);
    if (folded == "no" || folded == "nn") {
        folded = "nb";
    } else if (folded == "in") {
        folded = "id";
    }
    const std::span<const std::string_view> list =
        supported.value_or(std::span<const std::string_view>(kAppLanguageCodes));
    if (std::find(list.begin(), list.end(), folded) == list.end()) {
        return std::nullopt;
    }
    return folded;
}

std::string canonicalLanguageCode(std::string_view locale) {
    if (locale.empty()) {
        return {};
    }
    const std::string input(locale);
    const icu::Locale canonical = icu::Locale::createCanonical(input.c_str());
    if (canonical.isBogus()) {
        return {};
    }
    return canonical.getLanguage();
}

void setCurrentAppLanguage(std::string_view localeTag) {
    const std::lock_guard lock(languageMutex());
    currentTag() = std::string(localeTag);
}

std::string currentAppLanguageTag() {
    const std::lock_guard lock(languageMutex());
    return currentTag();
}

std::string currentLanguageCode() {
    std::string tag = currentAppLanguageTag();
    if (tag.empty()) {
        tag = kUnsetLocaleTag;
    }
    const std::size_t cut = tag.find_first_of("-_");
    const std::string language = tag.substr(0, cut);
    return supportedLanguageCode(language).value_or("en");
}

}  // namespace quorvel
