#include "core/navigation/destination_locale_terms.h"

#include "core/navigation/destination_terms_data.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace quorvel::navigation {
namespace {

std::vector<std::string> textList(const nlohmann::json& object, const char* field, std::string_view language) {
    const auto found = object.find(field);
    if (found == object.end() || !found->is_array()) {
        throw std::invalid_argument("destination terms \"" + std::string(language) + "\": " + field +
                                    " must be a list");
    }
    std::vector<std::string> result;
    for (const nlohmann::json& item : *found) {
        if (!item.is_string()) {
            throw std::invalid_argument("destination terms \"" + std::string(language) + "\": " + field +
                                        " holds a value that is not text");
        }
        result.push_back(item.get<std::string>());
    }
    return result;
}

}  // namespace

DestinationLocaleTerms parseDestinationLocaleTerms(std::string_view json) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& error) {
        throw std::invalid_argument(std::string("destination terms: not JSON: ") + error.what());
    }
    if (!document.is_object() || !document.contains("language") || !document["language"].is_string()) {
        throw std::invalid_argument("destination terms: an object with a text \"language\" is required");
    }
    DestinationLocaleTerms terms;
    terms.language = document["language"].get<std::string>();
    terms.openPhrases = textList(document, "openPhrases", terms.language);
    terms.goPhrases = textList(document, "goPhrases", terms.language);
    terms.fillerPhrases = textList(document, "fillerPhrases", terms.language);
    terms.recentPhrases = textList(document, "recentPhrases", terms.language);
    const auto aliases = document.find("aliases");
    if (aliases == document.end() || !aliases->is_object()) {
        throw std::invalid_argument("destination terms \"" + terms.language + "\": aliases must be an object");
    }
    for (const auto& [id, phrases] : aliases->items()) {
        if (!phrases.is_array()) {
            throw std::invalid_argument("destination terms \"" + terms.language + "\": aliases of " + id +
                                        " must be a list");
        }
        terms.aliases[id] = textList(*aliases, id.c_str(), terms.language);
    }
    return terms;
}

std::span<const DestinationLocaleTerms> destinationLocaleTerms() {
    // Process-wide constant, parsed once from the embedded data.
    static const std::vector<DestinationLocaleTerms> rows = [] {
        std::vector<DestinationLocaleTerms> result;
        for (std::string_view language : kDestinationTermLanguages) {
            DestinationLocaleTerms terms = parseDestinationLocaleTerms(detail::embeddedTermsJson(language));
            if (terms.language != language) {
                throw std::invalid_argument("destination terms: the data for \"" + std::string(language) +
                                            "\" names the language \"" + terms.language + "\"");
            }
            result.push_back(std::move(terms));
        }
        return result;
    }();
    return rows;
}

const DestinationLocaleTerms* destinationTermsFor(std::string_view languageCode) {
    for (const DestinationLocaleTerms& terms : destinationLocaleTerms()) {
        if (terms.language == languageCode) {
            return &terms;
        }
    }
    return nullptr;
}

}  // namespace quorvel::navigation
