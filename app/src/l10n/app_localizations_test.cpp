#include "l10n/app_localizations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "l10n/catalog_test_support.h"
#include "l10n/message_catalog.h"
#include "l10n/testdata/embedded_test_catalog.h"

namespace quorvel {
namespace {

using nlohmann::json;
using test_data::catalogOf;
using test_data::entryInAllLanguages;
using ::testing::HasSubstr;

std::string thrownBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

class AppLocalizationsTest : public ::testing::Test {
protected:
    const std::unique_ptr<const MessageCatalog> catalog_ = catalogOf({json{
        {"save", entryInAllLanguages("Save")},
        {"tooLarge", entryInAllLanguages("{name} is larger than {limit} MB.",
                                         json{{"args", {{"name", "String"}, {"limit", "int"}}}})},
        {"shown", entryInAllLanguages("Value: {value}", json{{"args", {{"value", "Object"}}}})},
        {"backupProblem",
         entryInAllLanguages({{"source", "The source of {folder} is gone."}, {"other", "Backup of {folder} failed."}},
                             json{{"args", {{"kind", "String"}, {"folder", "String"}}}, {"select", "kind"}})},
        {"onlyOther",
         entryInAllLanguages({{"other", "{count} items"}}, json{{"args", {{"count", "int"}}}, {"plural", "count"}})},
    }});
    const AppLocalizations& en_ = catalog_->language("en");
};

TEST_F(AppLocalizationsTest, PlaceholdersTakeTextsUnchangedAndIntsInPlainDecimal) {
    struct Row {
        const char* name;
        MessageArgs args;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"plain", {{"name", "report.pdf"}, {"limit", std::int64_t{25}}}, "report.pdf is larger than 25 MB."},
        {"negative", {{"name", "a"}, {"limit", std::int64_t{-3}}}, "a is larger than -3 MB."},
        {"no grouping", {{"name", "a"}, {"limit", std::int64_t{1234567}}}, "a is larger than 1234567 MB."},
        {"lowest int",
         {{"name", "a"}, {"limit", std::numeric_limits<std::int64_t>::min()}},
         "a is larger than -9223372036854775808 MB."},
        {"braces in a value stay", {{"name", "{limit}"}, {"limit", std::int64_t{1}}}, "{limit} is larger than 1 MB."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(en_.format("tooLarge", row.args), row.expected) << row.name;
    }
    // Arabic keeps ASCII digits too: counts are never shown in locale digits.
    EXPECT_EQ(catalog_->language("ar").format("tooLarge", {{"name", "a"}, {"limit", std::int64_t{42}}}),
              "a is larger than 42 MB.");
    EXPECT_EQ(en_.format("shown", {{"value", std::int64_t{7}}}), "Value: 7");
    EXPECT_EQ(en_.format("shown", {{"value", "seven"}}), "Value: seven");
    EXPECT_EQ(en_.format("save", {}), "Save");
}

TEST_F(AppLocalizationsTest, SelectTakesTheCaseTheValueAfterTheLastDotOrOther) {
    struct Row {
        const char* choice;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"source", "The source of Docs is gone."},
        {"BackupProblem.source", "The source of Docs is gone."},
        {"a.b.source", "The source of Docs is gone."},
        {"source.", "Backup of Docs failed."},
        {"sourceX", "Backup of Docs failed."},
        {"Source", "Backup of Docs failed."},
        {"", "Backup of Docs failed."},
        {"other", "Backup of Docs failed."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(en_.format("backupProblem", {{"kind", row.choice}, {"folder", "Docs"}}), row.expected) << row.choice;
    }
}

TEST_F(AppLocalizationsTest, AMessageWithOnlyOtherUsesItForEveryCount) {
    for (const std::int64_t count : {0, 1, 2, 5, -1}) {
        EXPECT_EQ(catalog_->language("ru").format("onlyOther", {{"count", count}}), std::to_string(count) + " items");
    }
}

TEST_F(AppLocalizationsTest, MisuseIsAProgrammingErrorNamingTheKey) {
    EXPECT_THROW(en_.text("missingKey"), std::out_of_range);
    EXPECT_THAT(thrownBy([&] { en_.text("missingKey"); }), HasSubstr("\"missingKey\""));
    EXPECT_THROW(en_.text("tooLarge"), std::out_of_range);
    EXPECT_THAT(thrownBy([&] { en_.text("tooLarge"); }), HasSubstr("\"tooLarge\""));
    EXPECT_THROW(en_.format("missingKey", {}), std::out_of_range);

    struct Row {
        const char* name;
        MessageArgs args;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"missing", {{"name", "a"}}, "argument \"limit\" is missing"},
        {"undeclared", {{"name", "a"}, {"limit", std::int64_t{1}}, {"extra", "x"}}, "has no argument \"extra\""},
        {"int given a text", {{"name", "a"}, {"limit", "25"}}, "argument \"limit\" must be an int"},
        {"text given an int",
         {{"name", std::int64_t{1}}, {"limit", std::int64_t{1}}},
         "argument \"name\" must be a String"},
    };
    for (const Row& row : rows) {
        EXPECT_THROW(en_.format("tooLarge", row.args), std::invalid_argument) << row.name;
        EXPECT_THAT(thrownBy([&] { en_.format("tooLarge", row.args); }), HasSubstr(row.expected)) << row.name;
    }
}

TEST(AppLocalizationsPluralTest, FormsFollowEachLanguagesRuleFromTheTestData) {
    std::vector<CatalogSource> sources;
    for (const EmbeddedFile& file : test_data::embeddedTestCatalogFiles()) {
        sources.push_back({file.name, file.text()});
    }
    const auto catalog = MessageCatalog::parse(sources);
    struct Row {
        const char* language;
        std::int64_t count;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"en", 0, "0 files selected"},    {"en", 1, "1 file selected"},     {"en", 2, "2 files selected"},
        {"en", -1, "-1 file selected"},   {"en", -5, "-5 files selected"},  {"ru", 0, "Файлы не выбраны"},
        {"ru", 1, "Выбран 1 файл"},       {"ru", 21, "Выбран 21 файл"},     {"ru", 31, "Выбран 31 файл"},
        {"ru", 22, "Выбрано 22 файла"},   {"ru", 24, "Выбрано 24 файла"},   {"ru", 5, "Выбрано 5 файлов"},
        {"ru", 11, "Выбрано 11 файлов"},  {"ru", 25, "Выбрано 25 файлов"},  {"ru", 30, "Выбрано 30 файлов"},
        {"ru", -22, "Выбрано -22 файла"}, {"uk", 0, "Вибрано 0 файлів"},    {"uk", 21, "Вибрано 21 файл"},
        {"uk", 22, "Вибрано 22 файли"},   {"uk", 25, "Вибрано 25 файлів"},  {"pl", 1, "Wybrano 1 plik"},
        {"pl", 21, "Wybrano 21 plików"},  {"pl", 22, "Wybrano 22 pliki"},   {"pl", 25, "Wybrano 25 plików"},
        {"pl", 0, "Wybrano 0 plików"},    {"ar", 0, "لم يتم تحديد أي ملف"}, {"ar", 1, "تم تحديد ملف واحد"},
        {"ar", 2, "تم تحديد ملفين"},      {"ar", 3, "تم تحديد 3 ملفات"},    {"ar", 11, "تم تحديد 11 ملفًا"},
        {"ar", 100, "تم تحديد 100 ملف"},  {"ar", 102, "تم تحديد 102 ملف"},  {"ja", 1, "1 個のファイルを選択しました"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(catalog->language(row.language).format("selfTestFilesSelected", {{"count", row.count}}), row.expected)
            << row.language << " " << row.count;
    }
}

TEST(LookupAppLocalizationsTest, DeprecatedCodesFoldAndOthersAreRefused) {
    struct Row {
        const char* code;
        const char* expected;  // nullptr: refused
    };
    const std::vector<Row> rows{
        {"en", "en"},      {"de", "de"},  {"in", "id"},    {"IN", "id"},    {"pt_BR", "pt"},
        {"zh-Hant", "zh"}, {"nb", "nb"},  {"iw", nullptr}, {"he", nullptr}, {"no", nullptr},
        {"sw", nullptr},   {"", nullptr}, {"tl", nullptr}, {"x!", nullptr},
    };
    for (const Row& row : rows) {
        if (row.expected != nullptr) {
            EXPECT_EQ(lookupAppLocalizations(row.code).localeName(), row.expected) << row.code;
        } else {
            EXPECT_THROW(lookupAppLocalizations(row.code), std::invalid_argument) << row.code;
        }
    }
    EXPECT_THAT(thrownBy([] { lookupAppLocalizations("sw"); }), HasSubstr("\"sw\""));
    // One object per language for the life of the process.
    EXPECT_EQ(&lookupAppLocalizations("in"), &lookupAppLocalizations("id"));
}

TEST(CurrentAppLocalizationsTest, FollowsTheCurrentAppLanguage) {
    const std::string before = currentAppLanguageTag();
    setCurrentAppLanguage("");
    EXPECT_EQ(currentAppLocalizations().localeName(), "en");
    setCurrentAppLanguage("pt_BR");
    EXPECT_EQ(currentAppLocalizations().localeName(), "pt");
    setCurrentAppLanguage("no_NO");
    EXPECT_EQ(currentAppLocalizations().localeName(), "nb");
    setCurrentAppLanguage("sw");
    EXPECT_EQ(currentAppLocalizations().localeName(), "en");
    setCurrentAppLanguage(before);
}

// The real catalog: bad data must fail here, not at a user's first message.
TEST(AppMessageCatalogTest, EveryKeyAnswersInEveryLanguageWithEveryForm) {
    const MessageCatalog& catalog = appMessageCatalog();
    for (const std::string_view key : catalog.keys()) {
        const CatalogEntry& entry = *catalog.find(key);
        MessageArgs args;
        for (const auto& [name, type] : entry.args) {
            args[name] = type == MessageArgType::string ? MessageArg(std::string("x")) : MessageArg(std::int64_t{3});
        }
        for (std::size_t i = 0; i < kAppLanguageCodes.size(); ++i) {
            const AppLocalizations& language = catalog.language(kAppLanguageCodes[i]);
            const std::string where = std::string(key) + " in " + std::string(kAppLanguageCodes[i]);
            switch (entry.kind) {
                case MessageKind::fixed:
                    EXPECT_NO_THROW(language.text(key)) << where;
                    break;
                case MessageKind::plain:
                    EXPECT_NO_THROW(language.format(key, args)) << where;
                    break;
                case MessageKind::plural:
                    for (const std::int64_t count : {0, 1, 2, 3, 5, 11, 21, 22, 100, 101}) {
                        args[entry.selector] = count;
                        EXPECT_NO_THROW(language.format(key, args)) << where << " for " << count;
                    }
                    break;
                case MessageKind::select:
                    for (const auto& [caseName, text] : entry.languages[i].cases) {
                        args[entry.selector] = caseName;
                        EXPECT_NO_THROW(language.format(key, args)) << where << " case " << caseName;
                    }
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace quorvel
