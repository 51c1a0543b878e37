#include "l10n/message_catalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "l10n/app_localizations.h"
#include "l10n/catalog_test_support.h"

namespace quorvel {
namespace {

using nlohmann::json;
using test_data::catalogOf;
using test_data::entryInAllLanguages;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string errorOf(const std::vector<std::string>& texts) {
    std::vector<CatalogSource> sources;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sources.push_back({"area" + std::to_string(i) + ".json", texts[i]});
    }
    try {
        MessageCatalog::parse(sources);
    } catch (const CatalogError& error) {
        return error.what();
    }
    return "(no error)";
}

json withLanguage(json entry, const std::string& code, const json& value) {
    entry[code] = value;
    return entry;
}

json without(json entry, const std::string& field) {
    entry.erase(field);
    return entry;
}

TEST(MessageCatalogTest, BadDataIsRejectedWithTheFileKeyAndReason) {
    const json plainHead{{"args", {{"name", "String"}}}};
    const json pluralHead{{"args", {{"count", "int"}}}, {"plural", "count"}};
    const json selectHead{{"args", {{"kind", "String"}}}, {"select", "kind"}};
    const json fixed = entryInAllLanguages("Save");
    const json plural = entryInAllLanguages({{"one", "{count} file"}, {"other", "{count} files"}}, pluralHead);
    const json select = entryInAllLanguages({{"source", "Source"}, {"other", "Other"}}, selectHead);
    struct Row {
        const char* name;
        std::string text;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"not json", "{\"a\": ", "area0.json: not valid JSON"},
        {"not an object", "[1, 2]", "area0.json: the top level is not an object"},
        {"invalid utf-8", "{\"k\": \"\xff\"}", "area0.json: not valid JSON"},
        {"duplicate key in a file", "{\"save\": " + fixed.dump() + ", \"save\": " + fixed.dump() + "}",
         "\"save\" appears twice"},
        {"duplicate language", "{\"save\": {\"en\": \"a\", \"en\": \"b\"}}", "\"en\" appears twice"},
        {"entry not an object", json{{"save", "Save"}}.dump(), "key \"save\": the entry is not an object"},
        {"key not an identifier", json{{"save-it", fixed}}.dump(), "key \"save-it\": the key is not an identifier"},
        {"missing languages", json{{"save", without(without(fixed, "de"), "zh")}}.dump(),
         "key \"save\": missing languages: de, zh"},
        {"unknown language", json{{"save", withLanguage(fixed, "he", "x")}}.dump(), "unknown field \"he\""},
        {"fixed text not a string", json{{"save", withLanguage(fixed, "fr", 3)}}.dump(), "fr: expected a text"},
        {"undeclared placeholder", json{{"save", withLanguage(fixed, "de", "{name} speichern")}}.dump(),
         "de: placeholder {name} is not declared"},
        {"literal brace", json{{"save", withLanguage(fixed, "de", "Speichern }")}}.dump(), "de: unmatched '}'"},
        {"placeholder of another argument", json{{"hello", entryInAllLanguages("Hello {nam}", plainHead)}}.dump(),
         "placeholder {nam} is not declared"},
        {"unknown argument type",
         json{{"hello", entryInAllLanguages("Hi {name}", json{{"args", {{"name", "double"}}}})}}.dump(),
         "argument \"name\" has type \"double\""},
        {"plural argument not declared", json{{"files", withLanguage(plural, "plural", "n")}}.dump(),
         "\"plural\" names \"n\", which is not in \"args\""},
        {"plural argument not an int",
         json{{"files",
               entryInAllLanguages({{"other", "x"}}, json{{"args", {{"count", "String"}}}, {"plural", "count"}})}}
             .dump(),
         "the plural argument \"count\" must be \"int\""},
        {"plural without other", json{{"files", withLanguage(plural, "ru", json{{"one", "{count} файл"}})}}.dump(),
         "ru: the \"other\" form must be specified"},
        {"plural with an unknown form",
         json{{"files", withLanguage(plural, "pl", json{{"some", "x"}, {"other", "y"}})}}.dump(),
         "pl.some: not a plural form"},
        {"plural form not an object", json{{"files", withLanguage(plural, "en", "{count} files")}}.dump(),
         "en: expected an object of plural forms"},
        {"placeholder in a plural form",
         json{{"files", withLanguage(plural, "en", json{{"one", "{cnt} file"}, {"other", "x"}})}}.dump(),
         "en.one: placeholder {cnt} is not declared"},
        {"select without other", json{{"problem", withLanguage(select, "fi", json{{"source", "Lähde"}})}}.dump(),
         "fi: the \"other\" case must be specified"},
        {"select argument not a String",
         json{{"problem", entryInAllLanguages({{"other", "x"}}, json{{"args", {{"kind", "int"}}}, {"select", "kind"}})}}
             .dump(),
         "the select argument \"kind\" must be \"String\""},
        {"plural and select", json{{"files", withLanguage(plural, "select", "count")}}.dump(),
         "either plural or select"},
    };
    for (const Row& row : rows) {
        EXPECT_THAT(errorOf({row.text}), HasSubstr(row.expected)) << row.name;
    }
}

TEST(MessageCatalogTest, AKeyInTwoFilesNamesBothFiles) {
    const std::string first = json{{"save", entryInAllLanguages("Save")}}.dump();
    const std::string second =
        json{{"open", entryInAllLanguages("Open")}, {"save", entryInAllLanguages("Save")}}.dump();
    EXPECT_THAT(errorOf({first, second}), HasSubstr("key \"save\" is defined in both area0.json and area1.json"));
}

TEST(MessageCatalogTest, ValidFilesGiveEveryKeyInEveryLanguage) {
    const auto catalog = catalogOf({
        json{{"save", withLanguage(entryInAllLanguages("Save"), "de", "Speichern")}},
        json{{"files", entryInAllLanguages({{"one", "{count} file"}, {"other", "{count} files"}},
                                           json{{"args", {{"count", "int"}}}, {"plural", "count"}})}},
    });
    EXPECT_EQ(catalog->size(), 2u);
    EXPECT_THAT(catalog->keys(), ElementsAre("files", "save"));
    ASSERT_NE(catalog->find("files"), nullptr);
    EXPECT_EQ(catalog->find("files")->kind, MessageKind::plural);
    EXPECT_EQ(catalog->find("files")->sourceFile, "b.json");
    EXPECT_EQ(catalog->find("nothing"), nullptr);
    for (const std::string_view code : kAppLanguageCodes) {
        const AppLocalizations& language = catalog->language(code);
        EXPECT_EQ(language.localeName(), code);
        EXPECT_TRUE(language.has("save")) << code;
    }
    EXPECT_EQ(catalog->language("de").text("save"), "Speichern");
    EXPECT_EQ(catalog->language("fr").text("save"), "Save");
    EXPECT_THROW(catalog->language("he"), std::out_of_range);
}

TEST(MessageCatalogTest, NoFilesGiveAnEmptyCatalog) {
    const auto catalog = MessageCatalog::parse({});
    EXPECT_EQ(catalog->size(), 0u);
    EXPECT_FALSE(catalog->language("en").has("save"));
}

}  // namespace
}  // namespace quorvel
