#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

// The app's languages: the catalog's 24 language-only locales, in the catalog's order.
inline constexpr std::array<std::string_view, 24> kAppLanguageCodes{"ar", "cs", "da", "de", "en", "es", "fi", "fr",
                                                                    "hi", "id", "it", "ja", "ko", "nb", "nl", "pl",
                                                                    "pt", "ru", "sv", "th", "tr", "uk", "vi", "zh"};

// Folds a language code onto `supported` (the 24 app languages when absent): lower-cases it,
// maps the aliases "no" and "nn" to "nb" and "in" to "id", and returns the result when the
// list holds it, otherwise nothing.
std::optional<std::string> supportedLanguageCode(std::string_view code,
                                                 std::optional<std::span<const std::string_view>> supported = {});

// The language part of a locale identifier with deprecated codes replaced by their current
// ones the way ICU canonicalizes locales ("in" -> "id", "iw" -> "he", "mo" -> "ro"...),
// lower-case. Country and script are dropped. Empty when nothing usable is left.
std::string canonicalLanguageCode(std::string_view locale);

// The process-wide default locale of date and number formatting, a tag such as "de" or
// "en_US". The root application sets it to the effective app language on every build; empty
// means unset. Safe to call from any thread.
void setCurrentAppLanguage(std::string_view localeTag);
std::string currentAppLanguageTag();

// The current app language: the part of the default formatting locale before the first
// "-" or "_" ("en_US" when unset), folded with supportedLanguageCode; "en" when that folds
// to nothing.
std::string currentLanguageCode();

}  // namespace quorvel
