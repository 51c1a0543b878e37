#include "l10n/app_localizations.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "l10n/embedded_file.h"
#include "l10n/message_catalog.h"
#include "l10n/message_text.h"
#include "l10n/plural_rules.h"

namespace quorvel {

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const MessageArg& argument(const CatalogEntry& entry, const MessageArgs& args, std::string_view name) {
    const auto found = args.find(name);
    if (found == args.end()) {
        throw std::invalid_argument("message " + quoted(entry.key) + ": argument " + quoted(name) + " is missing");
    }
    return found->second;
}

// Every declared argument given with its type, nothing else.
void checkArguments(const CatalogEntry& entry, const MessageArgs& args) {
    for (const auto& [name, type] : entry.args) {
        const MessageArg& value = argument(entry, args, name);
        const bool fits = type == MessageArgType::object ||
                          (type == MessageArgType::integer && std::holds_alternative<std::int64_t>(value)) ||
                          (type == MessageArgType::string && std::holds_alternative<std::string>(value));
        if (!fits) {
            throw std::invalid_argument("message " + quoted(entry.key) + ": argument " + quoted(name) + " must be " +
                                        (type == MessageArgType::integer ? "an int" : "a String"));
        }
    }
    for (const auto& given : args) {
        if (entry.findArg(given.first) == nullptr) {
            throw std::invalid_argument("message " + quoted(entry.key) + " has no argument " + quoted(given.first));
        }
    }
}

std::string show(const MessageArg& value) {
    if (const auto* count = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*count);
    }
    return std::get<std::string>(value);
}

const std::string& selectCase(const MessageForms& forms, std::string_view choice) {
    const auto caseNamed = [&](std::string_view name) -> const std::string* {
        for (const auto& [caseName, text] : forms.cases) {
            if (caseName == name) {
                return &text;
            }
        }
        return nullptr;
    };
    if (const std::string* exact = caseNamed(choice)) {
        return *exact;
    }
    // An enumeration value written as "Type.value" selects the case named like the value.
    if (const std::size_t dot = choice.rfind('.'); dot != std::string_view::npos) {
        if (const std::string* member = caseNamed(choice.substr(dot + 1))) {
            return *member;
        }
    }
    if (const std::string* other = caseNamed("other")) {
        return *other;
    }
    throw std::logic_error("The 'other' case must be specified");
}

std::vector<CatalogSource> builtInSources() {
    std::vector<CatalogSource> sources;
    for (const EmbeddedFile& file : detail::embeddedCatalogFiles()) {
        sources.push_back({file.name, file.text()});
    }
    return sources;
}

}  // namespace

AppLocalizations::AppLocalizations(ConstructionKey /*key*/, const MessageCatalog& catalog, std::size_t languageIndex,
                                   std::string localeName)
    : catalog_(catalog),
      languageIndex_(languageIndex),
      localeName_(std::move(localeName)),
      pluralRules_(std::make_unique<LanguagePluralRules>(localeName_)) {}

AppLocalizations::~AppLocalizations() = default;

const CatalogEntry& AppLocalizations::entry(std::string_view key) const {
    const CatalogEntry* found = catalog_.find(key);
    if (found == nullptr) {
        throw std::out_of_range("the message catalog has no key " + quoted(key));
    }
    return *found;
}

std::string AppLocalizations::text(std::string_view key) const {
    const CatalogEntry& message = entry(key);
    if (message.kind != MessageKind::fixed) {
        throw std::out_of_range("message " + quoted(key) + " takes arguments; use format()");
    }
    return message.languages[languageIndex_].text;
}

std::string AppLocalizations::format(std::string_view key, const MessageArgs& args) const {
    const CatalogEntry& message = entry(key);
    checkArguments(message, args);
    const MessageForms& forms = message.languages[languageIndex_];
    const std::string* chosen = &forms.text;
    if (message.kind == MessageKind::plural) {
        const std::int64_t count = std::get<std::int64_t>(argument(message, args, message.selector));
        chosen = &choosePluralForm(count, pluralRules_->categoryOf(count), forms.plural);
    } else if (message.kind == MessageKind::select) {
        chosen = &selectCase(forms, std::get<std::string>(argument(message, args, message.selector)));
    }
    return fillPlaceholders(*chosen, [&](std::string_view name) { return show(argument(message, args, name)); });
}

bool AppLocalizations::has(std::string_view key) const { return catalog_.find(key) != nullptr; }

const MessageCatalog& appMessageCatalog() {
    static const std::unique_ptr<const MessageCatalog> catalog = [] {
        const std::vector<CatalogSource> sources = builtInSources();
        return MessageCatalog::parse(sources);
    }();
    return *catalog;
}

const AppLocalizations& lookupAppLocalizations(std::string_view languageCode) {
    const std::string canonical = canonicalLanguageCode(languageCode);
    if (std::find(kAppLanguageCodes.begin(), kAppLanguageCodes.end(), canonical) == kAppLanguageCodes.end()) {
        throw std::invalid_argument("lookupAppLocalizations: unsupported locale " + quoted(languageCode) +
                                    "; the catalog has the 24 app languages only");
    }
    return appMessageCatalog().language(canonical);
}

const AppLocalizations& currentAppLocalizations() { return lookupAppLocalizations(currentLanguageCode()); }

}  // namespace quorvel
