#include "shared/localization/ui_text_locale_tables.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

// Ordered, so that templates keep the order of the file.
using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 5> kTableNames{"overrides", "strings", "moreStrings", "commonWords",
                                                      "templates"};

template <class Add>
void readTable(const Json& document, std::string_view name, Add add) {
    const auto table = document.find(name);
    if (table == document.end() || !table->is_object()) {
        throw UiTextTablesError("UI text tables: \"" + std::string(name) + "\" is missing or not an object");
    }
    for (const auto& [key, value] : table->items()) {
        if (!value.is_string()) {
            throw UiTextTablesError("UI text tables: \"" + std::string(name) + "\" maps \"" + key +
                                    "\" to something other than a text");
        }
        add(key, value.template get<std::string>());
    }
}

UiTextMap readMap(const Json& document, std::string_view name) {
    UiTextMap map;
    readTable(document, name, [&](const std::string& key, std::string value) { map.emplace(key, std::move(value)); });
    return map;
}

}  // namespace

UiTextLocaleTables parseUiTextLocaleTables(std::string_view json) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::exception& error) {
        throw UiTextTablesError(std::string("UI text tables: not valid JSON: ") + error.what());
    }
    if (!document.is_object()) {
        throw UiTextTablesError("UI text tables: the top level is not an object");
    }
    for (const auto& item : document.items()) {
        if (std::find(kTableNames.begin(), kTableNames.end(), item.key()) == kTableNames.end()) {
            throw UiTextTablesError("UI text tables: unknown table \"" + item.key() + "\"");
        }
    }
    UiTextLocaleTables tables;
    tables.overrides = readMap(document, "overrides");
    tables.strings = readMap(document, "strings");
    tables.moreStrings = readMap(document, "moreStrings");
    tables.commonWords = readMap(document, "commonWords");
    readTable(document, "templates",
              [&](const std::string& key, std::string value) { tables.templates.emplace_back(key, std::move(value)); });
    return tables;
}

}  // namespace quorvel
