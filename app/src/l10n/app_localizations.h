#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "l10n/app_language.h"

namespace quorvel {

class LanguagePluralRules;
class MessageCatalog;
struct CatalogEntry;

// A message argument: a count or amount ("int" arguments) or a text ("String").
using MessageArg = std::variant<std::int64_t, std::string>;
using MessageArgs = std::map<std::string, MessageArg, std::less<>>;

// The message catalog of one language: every key of the catalog answers in every language.
// Obtained from lookupAppLocalizations or currentAppLocalizations, never built by callers;
// lives as long as the process. Safe to use from any thread.
class AppLocalizations {
public:
    // Only the catalog makes these.
    class ConstructionKey {
        friend class MessageCatalog;
        ConstructionKey() = default;
    };

    AppLocalizations(ConstructionKey key, const MessageCatalog& catalog, std::size_t languageIndex,
                     std::string localeName);
    ~AppLocalizations();
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // The canonical language code this catalog serves ("en", "pt", "zh"); plural rules use it.
    const std::string& localeName() const { return localeName_; }

    // The text of a message without arguments. A key that is unknown or takes arguments
    // throws std::out_of_range naming the key (a programming error).
    std::string text(std::string_view key) const;

    // The text of any message with its arguments placed in: ints in plain decimal with a
    // leading '-' for negatives (no grouping, no locale digits), texts unchanged. Plural
    // messages pick their form by the count, select messages their case by the choice
    // (the whole choice, else the part after its last '.', else "other").
    // Throws std::out_of_range for an unknown key and std::invalid_argument when an argument
    // is missing, undeclared or of the wrong type (programming errors).
    std::string format(std::string_view key, const MessageArgs& args) const;

    bool has(std::string_view key) const;

private:
    const CatalogEntry& entry(std::string_view key) const;

    const MessageCatalog& catalog_;
    std::size_t languageIndex_;
    std::string localeName_;
    std::unique_ptr<LanguagePluralRules> pluralRules_;
};

// The catalog built into the application (every file of app/src/l10n/catalog), parsed and
// validated at first use; throws CatalogError there when the data is bad.
const MessageCatalog& appMessageCatalog();

// The catalog of a language code (a locale's language code; a country or script part is
// ignored). Deprecated codes are folded first ("in" -> "id", "iw" -> "he"...). Throws
// std::invalid_argument naming the code when it is not one of the 24 app languages.
const AppLocalizations& lookupAppLocalizations(std::string_view languageCode);

// The catalog of the current app language (currentLanguageCode(), "l10n/app_language.h"),
// for code without a UI context. The language is set with setCurrentAppLanguage; "en" until
// then.
const AppLocalizations& currentAppLocalizations();

}  // namespace quorvel
