#include "core/navigation/destination_locale_terms.h"

#include "core/navigation/destination_matcher.h"
#include "core/navigation/destination_table.h"
#include "core/navigation/fold_for_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace quorvel::navigation {
namespace {

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(DestinationLocaleTerms, TableShape) {
    const auto rows = destinationLocaleTerms();
    ASSERT_EQ(rows.size(), 14U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].language, kDestinationTermLanguages[i]);
    }
    EXPECT_EQ(destinationTermsFor("de"), &rows[1]);
    EXPECT_EQ(destinationTermsFor("DE"), nullptr);
    EXPECT_EQ(destinationTermsFor("nb"), nullptr);

    const DestinationLocaleTerms& en = *destinationTermsFor("en");
    EXPECT_EQ(en.openPhrases.size(), 23U);
    EXPECT_EQ(en.goPhrases.size(), 10U);
    EXPECT_EQ(en.fillerPhrases.size(), 33U);
    EXPECT_EQ(en.recentPhrases, (std::vector<std::string>{"last", "latest", "newest", "most recent", "recent",
                                                          "previous"}));
    EXPECT_TRUE(en.aliases.empty());

    const DestinationLocaleTerms& de = *destinationTermsFor("de");
    EXPECT_EQ(de.openPhrases.size(), 25U);
    EXPECT_EQ(de.fillerPhrases.size(), 30U);
    EXPECT_EQ(de.recentPhrases.size(), 8U);
    EXPECT_EQ(de.aliases.at("login"), (std::vector<std::string>{"Anmelden", "Einloggen", "Anmeldung", "Login"}));
    EXPECT_EQ(de.aliases.at("quotes"),
              (std::vector<std::string>{"Angebote", "Kostenvoranschläge", "Preisangebote", "Angebotsliste"}));
}

TEST(DestinationLocaleTerms, EveryLanguageCoversEveryNavigablePlace) {
    std::set<std::string> navigable;
    for (const AppDestination* destination : navigableDestinations()) {
        navigable.insert(destination->id);
    }
    for (const DestinationLocaleTerms& terms : destinationLocaleTerms()) {
        SCOPED_TRACE(terms.language);
        for (const std::string& phrase : terms.goPhrases) {
            EXPECT_TRUE(contains(terms.openPhrases, phrase)) << "go phrase not an open phrase: " << phrase;
        }
        const bool hasProductName = std::any_of(terms.fillerPhrases.begin(), terms.fillerPhrases.end(),
                                                [](const std::string& phrase) {
                                                    return foldForMatch(phrase).find("quorvel") != std::string::npos;
                                                });
        EXPECT_TRUE(hasProductName);
        if (terms.language == "en") {
            continue;
        }
        EXPECT_EQ(terms.openPhrases.size(), 25U);
        EXPECT_GE(terms.goPhrases.size(), 8U);
        EXPECT_LE(terms.goPhrases.size(), 10U);
        EXPECT_GE(terms.fillerPhrases.size(), 22U);
        EXPECT_LE(terms.fillerPhrases.size(), 30U);
        EXPECT_GE(terms.recentPhrases.size(), 7U);
        EXPECT_LE(terms.recentPhrases.size(), 8U);
        EXPECT_EQ(terms.aliases.size(), navigable.size());
        for (const auto& [id, phrases] : terms.aliases) {
            EXPECT_TRUE(navigable.contains(id)) << "alias for a place that is not navigable: " << id;
            EXPECT_FALSE(phrases.empty()) << id;
            for (const std::string& phrase : phrases) {
                EXPECT_FALSE(foldForMatch(phrase).empty()) << id;
            }
        }
    }
}

TEST(DestinationLocaleTerms, ParserRejectsMalformedData) {
    const char* cases[] = {
        "",
        "[]",
        R"({"language": 5})",
        R"({"language": "xx", "openPhrases": [], "goPhrases": [], "fillerPhrases": [], "recentPhrases": []})",
        R"({"language": "xx", "openPhrases": [1], "goPhrases": [], "fillerPhrases": [], "recentPhrases": [], "aliases": {}})",
        R"({"language": "xx", "openPhrases": [], "goPhrases": [], "fillerPhrases": [], "recentPhrases": [], "aliases": {"a": "b"}})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(parseDestinationLocaleTerms(json), std::invalid_argument);
    }
    const DestinationLocaleTerms ok = parseDestinationLocaleTerms(
        R"({"language": "xx", "openPhrases": ["a"], "goPhrases": [], "fillerPhrases": [], "recentPhrases": [],
            "aliases": {"quotes": ["q1", "q2"]}})");
    EXPECT_EQ(ok.aliases.at("quotes").size(), 2U);
}

std::string parsedTarget(std::string_view request) {
    const auto parsed = DestinationMatcher::instance().parse(request, {});
    if (!parsed) {
        return "none";
    }
    if (const auto* navigate = std::get_if<NavigateIntent>(&*parsed)) {
        return navigate->match.destination->id;
    }
    if (std::holds_alternative<ChooseIntent>(*parsed)) {
        return "choose";
    }
    if (std::holds_alternative<NoPlaceIntent>(*parsed)) {
        return "no place";
    }
    return "document";
}

TEST(DestinationLocaleTerms, RequestsInEveryLanguage) {
    struct Case {
        const char* request;
        const char* target;
    };
    const Case cases[] = {
        {"zeig mir die Angebote", "quotes"},
        {"Öffne bitte die Einstellungen", "settings"},
        {"abre la configuración", "settings"},
        {"ouvre les paramètres", "settings"},
        {"apri le impostazioni", "settings"},
        {"abra as configurações", "settings"},
        {"otwórz ustawienia", "settings"},
        {"открой настройки", "settings"},
        {"ayarlar sayfasını aç", "settings"},
        {"सेटिंग्स खोलो", "settings"},
        {"افتح الإعدادات", "settings"},
        {"設定を開いて", "settings"},
        {"설정 열어줘", "settings"},
        {"打开设置", "settings"},
        {"请打开回收站", "trash"},
        {"ゴミ箱を表示して", "trash"},
        {"휴지통으로 가줘", "trash"},
        {"muéstrame la papelera", "trash"},
        {"take me to the recycle bin", "trash"},
        {"go to zzqx plorf", "no place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(parsedTarget(c.request), c.target);
    }
}

}  // namespace
}  // namespace quorvel::navigation
