#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "l10n/app_language.h"
#include "l10n/plural_rules.h"

namespace quorvel {

class AppLocalizations;

// Catalog data that breaks the format's rules. Raised at first use of the catalog: bad data is
// a programming error, which the catalog test catches before it ships.
class CatalogError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The declared type of a message argument: "int" (shown in plain decimal), "String" (shown
// unchanged) or "Object" (either, shown by its own text form).
enum class MessageArgType { integer, string, object };

enum class MessageKind {
    fixed,   // no arguments
    plain,   // arguments placed into one text
    plural,  // a form chosen by an int argument
    select,  // a case chosen by a String argument
};

// One language's text of an entry: `text` for fixed and plain messages, `plural` or `cases`
// for the others ("other" always present).
struct MessageForms {
    std::string text;
    PluralForms plural;
    std::vector<std::pair<std::string, std::string>> cases;
};

struct CatalogEntry {
    std::string key;
    std::string sourceFile;
    MessageKind kind = MessageKind::fixed;
    std::vector<std::pair<std::string, MessageArgType>> args;  // in declared order
    std::string selector;                                      // the plural or select argument
    std::array<MessageForms, kAppLanguageCodes.size()> languages;

    const std::pair<std::string, MessageArgType>* findArg(std::string_view name) const;
};

// One catalog data file: its name (for messages) and its JSON text.
struct CatalogSource {
    std::string name;
    std::string_view json;
};

// The whole message catalog: every entry of every area file, validated, and one
// AppLocalizations per app language reading from it. Immutable once built; safe to share
// between threads.
//
// File format: a JSON object from message key to entry. An entry holds the 24 language codes
// and optionally "args" (name -> "int" | "String" | "Object") and one of "plural" or "select"
// naming the argument that chooses. A language's value is a text, or for plural and select an
// object of forms (zero, one, two, few, many, other) or cases (any name, plus other).
class MessageCatalog {
public:
    // Throws CatalogError naming the file and key on anything that breaks the format: bad JSON,
    // a missing or unknown language, a plural or select without "other", a placeholder that
    // names no declared argument, a key defined twice (in one file or across files).
    static std::unique_ptr<const MessageCatalog> parse(std::span<const CatalogSource> sources);

    class ConstructionKey {
        friend class MessageCatalog;
        ConstructionKey() = default;
    };
    explicit MessageCatalog(ConstructionKey key);
    ~MessageCatalog();
    MessageCatalog(const MessageCatalog&) = delete;
    MessageCatalog& operator=(const MessageCatalog&) = delete;

    // The catalog of one of the 24 languages (canonical code); throws std::out_of_range for any
    // other code.
    const AppLocalizations& language(std::string_view languageCode) const;

    const CatalogEntry* find(std::string_view key) const;
    std::size_t size() const { return entries_.size(); }
    // Every key, sorted.
    std::vector<std::string_view> keys() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::unordered_map<std::string, CatalogEntry, KeyHash, std::equal_to<>> entries_;
    std::vector<std::unique_ptr<AppLocalizations>> languages_;
};

}  // namespace quorvel
