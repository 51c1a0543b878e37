#include "l10n/message_catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>

#include "l10n/app_localizations.h"
#include "l10n/message_text.h"

namespace quorvel {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kArgsField = "args";
constexpr std::string_view kPluralField = "plural";
constexpr std::string_view kSelectField = "select";
constexpr std::string_view kOtherCase = "other";

// Builds one entry from its JSON, throwing CatalogError with the file and key on bad data.
class EntryReader {
public:
    EntryReader(const std::string& file, const std::string& key) : file_(file), key_(key) {}

    CatalogEntry read(const Json& value) {
        if (!isMessageIdentifier(key_)) {
            fail("the key is not an identifier");
        }
        if (!value.is_object()) {
            fail("the entry is not an object");
        }
        CatalogEntry entry;
        entry.key = key_;
        entry.sourceFile = file_;
        readHead(value, entry);
        std::vector<std::string_view> missing;
        for (std::size_t i = 0; i < kAppLanguageCodes.size(); ++i) {
            const std::string code(kAppLanguageCodes[i]);
            const auto found = value.find(code);
            if (found == value.end()) {
                missing.push_back(kAppLanguageCodes[i]);
                continue;
            }
            entry.languages[i] = readLanguage(entry, code, *found);
        }
        if (!missing.empty()) {
            std::string list;
            for (const std::string_view code : missing) {
                list += (list.empty() ? "" : ", ") + std::string(code);
            }
            fail("missing languages: " + list);
        }
        return entry;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw CatalogError("message catalog " + file_ + ": key \"" + key_ + "\": " + what);
    }

    void readHead(const Json& value, CatalogEntry& entry) const {
        for (const auto& [field, content] : value.items()) {
            const bool language =
                std::find(kAppLanguageCodes.begin(), kAppLanguageCodes.end(), field) != kAppLanguageCodes.end();
            if (!language && field != kArgsField && field != kPluralField && field != kSelectField) {
                fail("unknown field \"" + field + "\" (neither an app language nor args, plural or select)");
            }
        }
        if (const auto args = value.find(kArgsField); args != value.end()) {
            if (!args->is_object()) {
                fail("\"args\" is not an object");
            }
            for (const auto& [name, type] : args->items()) {
                if (!isMessageIdentifier(name)) {
                    fail("argument \"" + name + "\" is not an identifier");
                }
                entry.args.emplace_back(name, argType(name, type));
            }
        }
        const auto plural = value.find(kPluralField);
        const auto select = value.find(kSelectField);
        if (plural != value.end() && select != value.end()) {
            fail("an entry is either plural or select, not both");
        }
        if (plural != value.end()) {
            entry.kind = MessageKind::plural;
            entry.selector = selector(entry, *plural, "plural", MessageArgType::integer);
        } else if (select != value.end()) {
            entry.kind = MessageKind::select;
            entry.selector = selector(entry, *select, "select", MessageArgType::string);
        } else {
            entry.kind = entry.args.empty() ? MessageKind::fixed : MessageKind::plain;
        }
    }

    MessageArgType argType(const std::string& name, const Json& type) const {
        if (type == "int") {
            return MessageArgType::integer;
        }
        if (type == "String") {
            return MessageArgType::string;
        }
        if (type == "Object") {
            return MessageArgType::object;
        }
        fail("argument \"" + name + "\" has type " + type.dump() + "; use \"int\", \"String\" or \"Object\"");
    }

    std::string selector(const CatalogEntry& entry, const Json& field, const std::string& kind,
                         MessageArgType required) const {
        if (!field.is_string()) {
            fail("\"" + kind + "\" must name an argument");
        }
        const std::string name = field.get<std::string>();
        const auto* arg = entry.findArg(name);
        if (arg == nullptr) {
            fail("\"" + kind + "\" names \"" + name + "\", which is not in \"args\"");
        }
        if (arg->second != required) {
            fail("the " + kind + " argument \"" + name + "\" must be " +
                 (required == MessageArgType::integer ? "\"int\"" : "\"String\""));
        }
        return name;
    }

    std::string text(const CatalogEntry& entry, const std::string& where, const Json& value) const {
        if (!value.is_string()) {
            fail(where + ": expected a text");
        }
        std::string result = value.get<std::string>();
        std::vector<std::string> names;
        try {
            names = placeholderNames(result);
        } catch (const std::invalid_argument& error) {
            fail(where + ": " + error.what());
        }
        for (const std::string& name : names) {
            if (entry.findArg(name) == nullptr) {
                fail(where + ": placeholder {" + name + "} is not declared in \"args\"");
            }
        }
        return result;
    }

    MessageForms readLanguage(const CatalogEntry& entry, const std::string& code, const Json& value) const {
        MessageForms forms;
        if (entry.kind == MessageKind::fixed || entry.kind == MessageKind::plain) {
            forms.text = text(entry, code, value);
            return forms;
        }
        if (!value.is_object()) {
            fail(code + ": expected an object of " + (entry.kind == MessageKind::plural ? "plural forms" : "cases"));
        }
        for (const auto& [name, content] : value.items()) {
            const std::string where = code + "." + name;
            if (entry.kind == MessageKind::plural) {
                const std::optional<PluralCategory> category = pluralCategoryFromName(name);
                if (!category) {
                    fail(where + ": not a plural form (zero, one, two, few, many, other)");
                }
                forms.plural[static_cast<std::size_t>(*category)] = text(entry, where, content);
            } else {
                if (name.empty()) {
                    fail(code + ": a select case has an empty name");
                }
                forms.cases.emplace_back(name, text(entry, where, content));
            }
        }
        const bool hasOther = entry.kind == MessageKind::plural
                                  ? forms.plural[static_cast<std::size_t>(PluralCategory::other)].has_value()
                                  : std::any_of(forms.cases.begin(), forms.cases.end(),
                                                [](const auto& item) { return item.first == kOtherCase; });
        if (!hasOther) {
            fail(code + ": the \"other\" " + (entry.kind == MessageKind::plural ? "form" : "case") +
                 " must be specified");
        }
        return forms;
    }

    const std::string& file_;
    const std::string& key_;
};

// Parses one file, reporting keys that an object defines twice (nlohmann would keep the last).
Json parseFile(const CatalogSource& source) {
    std::vector<std::set<std::string>> openObjects;
    std::optional<std::string> duplicate;
    const Json::parser_callback_t callback = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                openObjects.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!openObjects.empty()) {
                    openObjects.pop_back();
                }
                break;
            case Json::parse_event_t::key:
                if (!openObjects.empty() && !openObjects.back().insert(parsed.get<std::string>()).second &&
                    !duplicate) {
                    duplicate = parsed.get<std::string>();
                }
                break;
            default:
                break;
        }
        return true;
    };
    Json document;
    try {
        document = Json::parse(source.json, callback);
    } catch (const Json::exception& error) {
        throw CatalogError("message catalog " + source.name + ": not valid JSON: " + error.what());
    }
    if (duplicate) {
        throw CatalogError("message catalog " + source.name + ": \"" + *duplicate + "\" appears twice in one object");
    }
    if (!document.is_object()) {
        throw CatalogError("message catalog " + source.name + ": the top level is not an object");
    }
    return document;
}

}  // namespace

const std::pair<std::string, MessageArgType>* CatalogEntry::findArg(std::string_view name) const {
    for (const auto& arg : args) {
        if (arg.first == name) {
            return &arg;
        }
    }
    return nullptr;
}

MessageCatalog::MessageCatalog(ConstructionKey /*key*/) {}
MessageCatalog::~MessageCatalog() = default;

std::unique_ptr<const MessageCatalog> MessageCatalog::parse(std::span<const CatalogSource> sources) {
    auto catalog = std::make_unique<MessageCatalog>(ConstructionKey{});
    for (const CatalogSource& source : sources) {
        const Json document = parseFile(source);
        for (const auto& [key, value] : document.items()) {
            if (const auto existing = catalog->entries_.find(key); existing != catalog->entries_.end()) {
                throw CatalogError("message catalog: key \"" + key + "\" is defined in both " +
                                   existing->second.sourceFile + " and " + source.name);
            }
            catalog->entries_.emplace(key, EntryReader(source.name, key).read(value));
        }
    }
    for (std::size_t i = 0; i < kAppLanguageCodes.size(); ++i) {
        catalog->languages_.push_back(std::make_unique<AppLocalizations>(AppLocalizations::ConstructionKey{}, *catalog,
                                                                         i, std::string(kAppLanguageCodes[i])));
    }
    return catalog;
}

const AppLocalizations& MessageCatalog::language(std::string_view languageCode) const {
    const auto found = std::find(kAppLanguageCodes.begin(), kAppLanguageCodes.end(), languageCode);
    if (found == kAppLanguageCodes.end()) {
        throw std::out_of_range("the message catalog has no language \"" + std::string(languageCode) + "\"");
    }
    return *languages_[static_cast<std::size_t>(found - kAppLanguageCodes.begin())];
}

const CatalogEntry* MessageCatalog::find(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

std::vector<std::string_view> MessageCatalog::keys() const {
    std::vector<std::string_view> result;
    result.reserve(entries_.size());
    for (const auto& item : entries_) {
        result.emplace_back(item.first);
    }
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace quorvel
