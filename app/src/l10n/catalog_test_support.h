#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "l10n/app_language.h"
#include "l10n/message_catalog.h"

namespace quorvel::test_data {

// An entry with `value` in each of the 24 languages, plus the head fields given.
inline nlohmann::json entryInAllLanguages(const nlohmann::json& value, nlohmann::json head = nlohmann::json::object()) {
    for (const std::string_view code : kAppLanguageCodes) {
        head[std::string(code)] = value;
    }
    return head;
}

// Parses catalog files given as JSON documents, named "a.json", "b.json"...
inline std::unique_ptr<const MessageCatalog> catalogOf(const std::vector<nlohmann::json>& files) {
    std::vector<std::string> texts;
    for (const auto& file : files) {
        texts.push_back(file.dump());
    }
    std::vector<CatalogSource> sources;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sources.push_back({std::string(1, static_cast<char>('a' + i)) + ".json", texts[i]});
    }
    return MessageCatalog::parse(sources);
}

}  // namespace quorvel::test_data
