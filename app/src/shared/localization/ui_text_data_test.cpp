// The packaged table files: every language loads, and the rows that are there say what they
// should.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "shared/localization/ui_text_locale_loaders.h"
#include "shared/localization/ui_text_locale_tables.h"
#include "shared/localization/ui_text_registry.h"
#include "shared/localization/ui_text_template.h"

namespace quorvel {
namespace {

using ::testing::HasSubstr;

std::size_t slotCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = text.find(UiTextTemplate::kSlot); pos != std::string_view::npos;
         pos = text.find(UiTextTemplate::kSlot, pos + UiTextTemplate::kSlot.size())) {
        ++count;
    }
    return count;
}

class UiTextDataTest : public ::testing::Test {
protected:
    UiTextLocaleTables load(std::string_view code) {
        for (const auto& entry : builtInUiTextLocaleLoaders()) {
            if (entry.code == code) {
                auto future = entry.load(scheduler_);
                EXPECT_FALSE(future.isReady()) << code << ": loading is asynchronous";
                scheduler_.runUntilIdle();
                return *future.value();
            }
        }
        ADD_FAILURE() << "no loader for " << code;
        return {};
    }

    ManualScheduler scheduler_;
};

TEST_F(UiTextDataTest, TheLoadersAreTheTwentyThreeLanguagesInOrder) {
    std::vector<std::string> codes;
    for (const auto& entry : builtInUiTextLocaleLoaders()) {
        codes.push_back(entry.code);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"ar", "cs", "da", "de", "es", "fi", "fr", "hi", "id", "it", "ja", "ko",
                                               "nb", "nl", "pl", "pt", "ru", "sv", "th", "tr", "uk", "vi", "zh"}));
}

TEST_F(UiTextDataTest, EveryLanguageLoadsWithItsCommonWordsAndSoundTemplates) {
    const std::vector<std::string> words{
        "Cancel", "Save",     "Share",    "Copy",      "Delete", "Back", "Close",  "Apply",    "Continue", "Done",
        "Search", "Settings", "Document", "Documents", "Folder", "File", "Image",  "Template", "Password", "Unlock",
        "Add",    "Move",     "Remove",   "Select",    "All",    "New",  "Create", "Edit",     "Tools"};
    for (const std::string_view code : kUiTextLocaleCodes) {
        const UiTextLocaleTables tables = load(code);
        const bool large = code == "de" || code == "es" || code == "fr" || code == "pt";
        EXPECT_EQ(tables.commonWords.size(), large ? 49u : 29u) << code;
        for (const std::string& word : words) {
            const auto found = tables.commonWords.find(word);
            ASSERT_NE(found, tables.commonWords.end()) << code << " lacks " << word;
            EXPECT_FALSE(found->second.empty()) << code << " " << word;
        }
        for (const auto& [english, translation] : tables.templates) {
            EXPECT_EQ(slotCount(english), slotCount(translation)) << code << ": " << english;
        }
    }
}

TEST_F(UiTextDataTest, TheTellingRowsTranslateAsWritten) {
    UiTextRegistry registry(builtInUiTextLocaleLoaders());
    for (const std::string_view code : kUiTextLocaleCodes) {
        auto loaded = registry.load(code, nullptr, scheduler_);
        scheduler_.runUntilIdle();
        ASSERT_TRUE(loaded.value()) << code;
    }
    struct Row {
        const char* code;
        const char* text;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"uk", "(no value)", "(немає значення)"},
        {"uk", "% complete", "% виконано"},
        {"uk", "+{count} more", "+{count} ще"},
        {"uk", "\"{name}\" could not be deleted. Try again.", "Не вдалося видалити «{name}». Спробуйте ще раз."},
        {"tr", "Reading section 3 of 12", "3. bölüm okunuyor (12 bölümden)"},
        {"fr", "This form has edits that have not been saved. Leaving now discards them.",
         "Ce form comporte des modifications non enregistrées. Quitter maintenant les abandonne."},
        {"de", "Continue with Google", "Mit Google fortfahren"},
        {"de", "Save", "Speichern"},
        {"tr", "Cancel", "İptal"},
        {"ru", "Forgot password?", "Забыли пароль?"},
        {"es", "Scan book pages", "Escanear páginas de libros"},
        {"ja", "Reading section 3 of 12", "Reading section 3 of 12"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(registry.translate(row.text, row.code), row.expected) << row.code << ": " << row.text;
    }
    for (const char* code : {"zh", "ru", "pl", "hi"}) {
        EXPECT_NE(registry.translate("Forgot password?", code), "Forgot password?") << code;
    }
    for (const char* code : {"es", "fr", "pt", "de"}) {
        for (const char* text : {"Smart document command center", "Scan book pages", "Use camera to scan documents",
                                 "Pick photos from your gallery"}) {
            EXPECT_NE(registry.translate(text, code), text) << code << ": " << text;
        }
    }
}

TEST(ParseUiTextLocaleTablesTest, UnreadableFilesAreRefused) {
    const std::string tables = R"("strings": {}, "moreStrings": {}, "commonWords": {}, "templates": {})";
    struct Row {
        const char* name;
        std::string json;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"not json", "{", "not valid JSON"},
        {"not an object", "[]", "the top level is not an object"},
        {"missing table", "{" + tables + "}", "\"overrides\" is missing"},
        {"table not an object", R"({"overrides": [], )" + tables + "}", "\"overrides\" is missing or not an object"},
        {"unknown table", R"({"overrides": {}, "extra": {}, )" + tables + "}", "unknown table \"extra\""},
        {"value not a text", R"({"overrides": {"Save": 1}, )" + tables + "}", "maps \"Save\" to something other"},
    };
    for (const Row& row : rows) {
        try {
            parseUiTextLocaleTables(row.json);
            ADD_FAILURE() << row.name << ": accepted";
        } catch (const UiTextTablesError& error) {
            EXPECT_THAT(error.what(), HasSubstr(row.expected)) << row.name;
        }
    }
    const UiTextLocaleTables parsed =
        parseUiTextLocaleTables(R"({"overrides": {}, "strings": {}, "moreStrings": {}, "commonWords": {},
                                    "templates": {"B {}": "b {}", "A {}": "a {}"}})");
    ASSERT_EQ(parsed.templates.size(), 2u);
    EXPECT_EQ(parsed.templates[0].first, "B {}");
}

}  // namespace
}  // namespace quorvel
