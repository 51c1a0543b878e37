#include "core/text/date_lexicon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/text/date_words.h"
#include "core/text/preposition_rank.h"
#include "core/text/query_fold.h"
#include "regex/utf16.h"

namespace quorvel::text {
namespace {

std::u16string folded(std::string_view query) {
    return foldQueryText(std::u16string_view(regex::toUtf16(query)));
}

// UTF-16 offset of `part` in `query`.
std::size_t at(std::string_view query, std::string_view part) {
    const std::size_t byte = query.find(part);
    EXPECT_NE(byte, std::string_view::npos) << part;
    return regex::utf16Length(query.substr(0, byte));
}

std::size_t endOf(std::string_view query, std::string_view part) {
    return at(query, part) + regex::utf16Length(part);
}

const DateLexicon& lexicon(std::string_view code) {
    const DateLexicon* found = DateLexicon::of(code);
    EXPECT_NE(found, nullptr) << code;
    return *found;
}

std::vector<std::string> codesOf(const std::vector<const DateLexicon*>& lexicons) {
    std::vector<std::string> codes;
    for (const DateLexicon* lexicon : lexicons) {
        codes.push_back(lexicon->languageCode());
    }
    return codes;
}

TEST(DateLexiconTest, EveryRowCompiles) {
    const std::vector<std::string> order = {"en", "de", "fr", "es", "it", "pt", "nl", "pl", "ru", "tr", "ar", "hi",
                                            "ja", "ko", "zh", "sv", "da", "nb", "fi", "cs", "uk", "id", "vi", "th"};
    std::vector<std::string> codes;
    for (const DateWords& row : dateWordsTable()) {
        codes.emplace_back(row.languageCode);
        SCOPED_TRACE(codes.back());
        const DateLexicon* compiled = DateLexicon::of(row.languageCode);
        ASSERT_NE(compiled, nullptr);
        // The ago templates compile on first use.
        EXPECT_NO_THROW(compiled->agoN(u"x"));
        const bool withoutSpaces = codes.back() == "ja" || codes.back() == "ko" || codes.back() == "zh" ||
                                   codes.back() == "th";
        EXPECT_EQ(compiled->noWordSpaces(), withoutSpaces);
    }
    EXPECT_EQ(codes, order);
}

TEST(DateLexiconTest, OfUsesTheLanguagePartAndCaches) {
    EXPECT_EQ(DateLexicon::of("de_AT"), DateLexicon::of("de"));
    EXPECT_EQ(DateLexicon::of("pt-BR"), DateLexicon::of("PT"));
    EXPECT_EQ(DateLexicon::of("ro"), nullptr);
    EXPECT_EQ(DateLexicon::of("he"), nullptr);
}

TEST(DateLexiconTest, YearsTouchingNumbersAreNoYears) {
    struct Row {
        const char* name;
        const char* language;
        std::string query;
        std::vector<int> years;
    };
    const std::vector<Row> rows = {
        {"plain year", "en", "files from 2023", {2023}},
        {"year and month with hyphen", "en", "2023-05", {}},
        {"month and year with point", "en", "1.2023", {}},
        {"slash before", "en", "5/2023", {}},
        {"five digits", "en", "20231", {}},
        {"out of range century", "en", "1850 2150", {}},
        {"trailing full stop is fine", "en", "in 2023.", {2023}},
        {"year word before", "en", "the year 2019", {2019}},
        {"inside a word", "en", "abc2023", {}},
        {"Arabic-Indic digits", "ar", "عام ٢٠٢٣", {2023}},
        {"Thai Buddhist era", "th", "ปี 2567", {2024}},
        {"Thai Gregorian", "th", "ค.ศ. 2024", {2024}},
        {"Japanese year suffix", "ja", "2024年", {2024}},
        {"Russian year abbreviation", "ru", "в 2023 г.", {2023}},
        {"two years", "de", "2019 und 2021", {2019, 2021}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int> years;
        for (const YearHit& hit : lexicon(row.language).years(folded(row.query))) {
            years.push_back(hit.year);
        }
        EXPECT_EQ(years, row.years);
    }
}

TEST(DateLexiconTest, YearHitSpansTheYearWithItsWords) {
    const std::string query = "files from 2023";
    const auto hits = lexicon("en").years(folded(query));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], (YearHit{{at(query, "2023"), endOf(query, "2023")}, 2023}));

    const std::string russian = "в 2023 году";
    const auto russianHits = lexicon("ru").years(folded(russian));
    ASSERT_EQ(russianHits.size(), 1u);
    EXPECT_EQ(russianHits[0].start, at(russian, "2023"));
    EXPECT_EQ(russianHits[0].end, endOf(russian, "году"));
}

TEST(DateLexiconTest, MonthsWithOptionalYears) {
    struct Row {
        const char* name;
        const char* language;
        std::string query;
        std::string span;
        int month;
        std::optional<int> year;
    };
    const std::vector<Row> rows = {
        {"English month and year", "en", "since march 2024", "march 2024", 3, 2024},
        {"English short form", "en", "reports from Sept", "Sept", 9, std::nullopt},
        {"German umlaut typed plain", "de", "seit Marz 2024", "Marz 2024", 3, 2024},
        {"German umlaut", "de", "im März", "März", 3, std::nullopt},
        {"Spanish month-year word", "es", "desde marzo de 2024", "marzo de 2024", 3, 2024},
        {"Portuguese", "pt", "em março de 2023", "março de 2023", 3, 2023},
        {"French accent dropped", "fr", "en fevrier 2022", "fevrier 2022", 2, 2022},
        {"Polish genitive", "pl", "od marca 2024 r.", "marca 2024 r.", 3, 2024},
        {"Russian prepositional", "ru", "в марте 2024 года", "марте 2024 года", 3, 2024},
        {"Ukrainian", "uk", "у березні 2024", "березні 2024", 3, 2024},
        {"Czech July is not June", "cs", "v červenci 2023", "červenci 2023", 7, 2023},
        {"Czech typed without caron", "cs", "brezen", "brezen", 3, std::nullopt},
        {"Turkish", "tr", "Mart 2024", "Mart 2024", 3, 2024},
        {"Arabic with month prefix", "ar", "شهر مارس ٢٠٢٤", "شهر مارس ٢٠٢٤", 3, 2024},
        {"Arabic Levantine name", "ar", "في كانون الأول", "كانون الأول", 12, std::nullopt},
        {"Hindi", "hi", "मार्च 2024", "मार्च 2024", 3, 2024},
        {"Vietnamese November is not October", "vi", "tháng mười một năm 2023", "tháng mười một năm 2023", 11,
         2023},
        {"Vietnamese numeric month", "vi", "tháng 3 năm 2024", "tháng 3 năm 2024", 3, 2024},
        {"Thai with Buddhist year", "th", "มีนาคม 2567", "มีนาคม 2567", 3, 2024},
        {"Thai short form", "th", "ม.ค.", "ม.ค.", 1, std::nullopt},
        {"Japanese template", "ja", "2024年3月", "2024年3月", 3, 2024},
        {"Chinese template without year", "zh", "12月的文件", "12月", 12, std::nullopt},
        {"Korean template", "ko", "2024년 3월", "2024년 3월", 3, 2024},
        {"Finnish inessive", "fi", "maaliskuussa 2024", "maaliskuussa 2024", 3, 2024},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto hits = lexicon(row.language).months(folded(row.query));
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits[0], (MonthHit{{at(row.query, row.span), endOf(row.query, row.span)}, row.month, row.year}));
    }
}

TEST(DateLexiconTest, MonthsSkipWhatIsNoMonth) {
    EXPECT_TRUE(lexicon("en").months(folded("marching orders")).empty());
    EXPECT_EQ(lexicon("en").months(folded("may I")).size(), 1u);
    EXPECT_TRUE(lexicon("en").months(folded("sept"), false).empty());
    EXPECT_TRUE(lexicon("ja").months(folded("13月")).empty());
    EXPECT_TRUE(lexicon("ja").months(folded("0月")).empty());
}

TEST(DateLexiconTest, RangesNeedAscendingYears) {
    struct Row {
        const char* name;
        const char* language;
        std::string query;
        std::vector<std::pair<int, int>> ranges;
    };
    const std::vector<Row> rows = {
        {"between", "en", "between 2019 and 2021", {{2019, 2021}}},
        {"descending", "en", "between 2021 and 2019", {}},
        {"hyphen", "en", "2019-2021", {{2019, 2021}}},
        {"en dash with blanks", "en", "2019 – 2021", {{2019, 2021}}},
        {"from to, also read as a dash range", "en", "from 2018 to 2020", {{2018, 2020}, {2018, 2020}}},
        {"same year", "en", "2020-2020", {{2020, 2020}}},
        {"German", "de", "von 2015 bis 2017", {{2015, 2017}, {2015, 2017}}},
        {"Thai Buddhist era", "th", "ระหว่างปี 2560 ถึง 2565", {{2017, 2022}}},
        {"Japanese", "ja", "2019年から2021年まで", {{2019, 2021}}},
        {"Korean", "ko", "2019년부터 2021년까지", {{2019, 2021}}},
        {"Russian", "ru", "с 2019 по 2021 год", {{2019, 2021}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<int, int>> ranges;
        for (const RangeHit& hit : lexicon(row.language).ranges(folded(row.query))) {
            ranges.emplace_back(hit.firstYear, hit.lastYear);
        }
        EXPECT_EQ(ranges, row.ranges);
    }
}

TEST(DateLexiconTest, RelativeDates) {
    struct Row {
        const char* name;
        const char* language;
        std::string query;
        RelativeDate date;
    };
    const std::vector<Row> rows = {
        {"English today", "en", "notes from today", RelativeDate::today},
        {"English previous week", "en", "previous  week", RelativeDate::lastWeek},
        {"German last month", "de", "letzten Monat", RelativeDate::lastMonth},
        {"French last year", "fr", "l’année dernière", RelativeDate::lastYear},
        {"Spanish this year", "es", "este año", RelativeDate::thisYear},
        {"Turkish yesterday", "tr", "DÜN", RelativeDate::yesterday},
        {"Turkish upper case with dotless I", "tr", "GEÇEN YIL", RelativeDate::lastYear},
        {"Turkish dotted capital I", "tr", "GEÇEN SENE İÇİN", RelativeDate::lastYear},
        {"Russian last week", "ru", "на прошлой неделе", RelativeDate::lastWeek},
        {"Arabic last month", "ar", "الشهر الماضي", RelativeDate::lastMonth},
        {"Hindi this year", "hi", "इस साल", RelativeDate::thisYear},
        {"Hindi week with nukta", "hi", "पिछले हफ़्ते", RelativeDate::lastWeek},
        {"Japanese this week", "ja", "今週の会議", RelativeDate::thisWeek},
        {"Korean last year", "ko", "작년", RelativeDate::lastYear},
        {"Chinese last month", "zh", "上个月的报告", RelativeDate::lastMonth},
        {"Swedish yesterday", "sv", "igår", RelativeDate::yesterday},
        {"Finnish this month", "fi", "tässä kuussa", RelativeDate::thisMonth},
        {"Czech last year", "cs", "loni", RelativeDate::lastYear},
        {"Indonesian today", "id", "hari ini", RelativeDate::today},
        {"Vietnamese last year", "vi", "năm ngoái", RelativeDate::lastYear},
        {"Thai today", "th", "วันนี้", RelativeDate::today},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto hits = lexicon(row.language).relative(folded(row.query));
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].date, row.date);
    }
    EXPECT_TRUE(lexicon("en").relative(folded("todays")).empty());
}

TEST(DateLexiconTest, RollingWindows) {
    enum class Kind { last, next, within, ago, older };
    struct Row {
        const char* name;
        const char* language;
        Kind kind;
        std::string query;
        std::vector<std::pair<int, DateUnit>> hits;
    };
    const std::vector<Row> rows = {
        {"number word", "en", Kind::last, "the last three weeks", {{3, DateUnit::week}}},
        {"digits", "en", Kind::last, "past 14 days", {{14, DateUnit::day}}},
        {"four digits are no count", "en", Kind::last, "last 1000 days", {}},
        {"decimal is no count", "en", Kind::last, "last 1.5 days", {}},
        {"zero is no count", "en", Kind::last, "last 0 days", {}},
        {"next", "en", Kind::next, "in the next 2 months", {{2, DateUnit::month}}},
        {"within", "en", Kind::within, "within 6 months", {{6, DateUnit::month}}},
        {"older", "en", Kind::older, "older than two years", {{2, DateUnit::year}}},
        {"ago with digits", "en", Kind::ago, "5 days ago", {{5, DateUnit::day}}},
        {"singular form", "en", Kind::ago, "a day ago", {{1, DateUnit::day}}},
        {"singular with an", "en", Kind::ago, "an year ago", {{1, DateUnit::year}}},
        {"German ago with number word", "de", Kind::ago, "vor drei Monaten", {{3, DateUnit::month}}},
        {"German dative one", "de", Kind::ago, "vor einem Jahr", {{1, DateUnit::year}}},
        {"German last", "de", Kind::last, "die letzten 3 Wochen", {{3, DateUnit::week}}},
        {"German older with umlaut", "de", Kind::older, "älter als zwei Monate", {{2, DateUnit::month}}},
        {"French ago", "fr", Kind::ago, "il y a deux semaines", {{2, DateUnit::week}}},
        {"Spanish ago", "es", Kind::ago, "hace tres años", {{3, DateUnit::year}}},
        {"Italian ago", "it", Kind::ago, "due mesi fa", {{2, DateUnit::month}}},
        {"Polish singular", "pl", Kind::ago, "tydzień temu", {{1, DateUnit::week}}},
        {"Polish case form", "pl", Kind::last, "ostatnich pięciu dni", {{5, DateUnit::day}}},
        {"Russian", "ru", Kind::ago, "три месяца назад", {{3, DateUnit::month}}},
        {"Russian singular", "ru", Kind::ago, "неделю назад", {{1, DateUnit::week}}},
        {"Turkish with suffix", "tr", Kind::last, "son 3 günde", {{3, DateUnit::day}}},
        {"Turkish two-word number", "tr", Kind::ago, "on bir ay önce", {{11, DateUnit::month}}},
        {"Arabic dual", "ar", Kind::ago, "منذ يومين", {{2, DateUnit::day}}},
        {"Arabic singular", "ar", Kind::ago, "قبل أسبوع", {{1, DateUnit::week}}},
        {"Arabic digits", "ar", Kind::last, "آخر ٣ أشهر", {{3, DateUnit::month}}},
        {"Hindi", "hi", Kind::ago, "दो साल पहले", {{2, DateUnit::year}}},
        {"Japanese", "ja", Kind::ago, "3日前", {{3, DateUnit::day}}},
        {"Japanese numeral", "ja", Kind::last, "過去三ヶ月", {{3, DateUnit::month}}},
        {"Chinese numeral with classifier", "zh", Kind::ago, "三个月前", {{3, DateUnit::month}}},
        {"Chinese within", "zh", Kind::within, "两周内", {{2, DateUnit::week}}},
        {"Korean digits", "ko", Kind::ago, "3일 전", {{3, DateUnit::day}}},
        {"Korean number word after a blank", "ko", Kind::last, "지난 세 달", {{3, DateUnit::month}}},
        {"Korean number word glued to a syllable", "ko", Kind::last, "지난세달", {}},
        {"Korean dual", "ko", Kind::ago, "이틀 전", {{2, DateUnit::day}}},
        {"Korean singular", "ko", Kind::ago, "하루 전", {{1, DateUnit::day}}},
        {"Swedish", "sv", Kind::ago, "för två veckor sedan", {{2, DateUnit::week}}},
        {"Danish", "da", Kind::ago, "for 3 måneder siden", {{3, DateUnit::month}}},
        {"Norwegian", "nb", Kind::next, "de neste 4 ukene", {{4, DateUnit::week}}},
        {"Finnish singular", "fi", Kind::ago, "vuosi sitten", {{1, DateUnit::year}}},
        {"Finnish partitive", "fi", Kind::ago, "kolme kuukautta sitten", {{3, DateUnit::month}}},
        {"Czech singular", "cs", Kind::ago, "před týdnem", {{1, DateUnit::week}}},
        {"Ukrainian", "uk", Kind::ago, "п'ять днів тому", {{5, DateUnit::day}}},
        {"Indonesian", "id", Kind::ago, "dua minggu yang lalu", {{2, DateUnit::week}}},
        {"Vietnamese", "vi", Kind::ago, "3 ngày trước", {{3, DateUnit::day}}},
        {"Thai", "th", Kind::ago, "3 วันก่อน", {{3, DateUnit::day}}},
        {"Thai number word", "th", Kind::last, "สองเดือนที่ผ่านมา", {{2, DateUnit::month}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DateLexicon& words = lexicon(row.language);
        const std::u16string query = folded(row.query);
        std::vector<RollingHit> hits;
        switch (row.kind) {
            case Kind::last:
                hits = words.lastN(query);
                break;
            case Kind::next:
                hits = words.nextN(query);
                break;
            case Kind::within:
                hits = words.withinN(query);
                break;
            case Kind::ago:
                hits = words.agoN(query);
                break;
            case Kind::older:
                hits = words.olderThan(query);
                break;
        }
        std::vector<std::pair<int, DateUnit>> found;
        for (const RollingHit& hit : hits) {
            found.emplace_back(hit.count, hit.unit);
        }
        EXPECT_EQ(found, row.hits);
    }
}

TEST(DateLexiconTest, RollingHitSpansTheWholePhrase) {
    const std::string query = "show the last three weeks please";
    const auto hits = lexicon("en").lastN(folded(query));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], (RollingHit{{at(query, "the last"), endOf(query, "weeks")}, 3, DateUnit::week}));
}

TEST(DateLexiconTest, PrepositionAroundAMention) {
    struct Row {
        const char* name;
        const char* language;
        std::string query;
        std::string mention;
        std::optional<DatePreposition> preposition;
        std::string prepositionText;
    };
    const std::vector<Row> rows = {
        {"from reads as within", "en", "files from 2023", "2023", DatePreposition::within, "from "},
        {"since", "en", "since march 2024", "march 2024", DatePreposition::since, "since "},
        {"longer since phrase", "en", "starting from 2020", "2020", DatePreposition::since, "starting from "},
        {"prior to", "en", "prior to 2020", "2020", DatePreposition::before, "prior to "},
        {"not inside a word", "en", "reason 2020", "2020", std::nullopt, ""},
        {"nothing", "en", "2020 report", "2020", std::nullopt, ""},
        {"German since", "de", "Rechnungen seit 2021", "2021", DatePreposition::since, "seit "},
        {"Turkish postposition", "tr", "2020'den sonra", "2020'den", DatePreposition::after, " sonra"},
        {"Turkish postposition with suffix", "tr", "2020 yılından beri", "2020 yılından", DatePreposition::since,
         " beri"},
        {"Hindi longer postposition wins", "hi", "2020 से पहले", "2020", DatePreposition::before, " से पहले"},
        {"Hindi since", "hi", "2020 से", "2020", DatePreposition::since, " से"},
        {"Japanese", "ja", "2020年以降", "2020年", DatePreposition::since, "以降"},
        {"Korean", "ko", "2020년까지", "2020년", DatePreposition::until, "까지"},
        {"Chinese before the date", "zh", "自2020年", "2020年", DatePreposition::since, "自"},
        {"Chinese after the date", "zh", "2020年以来", "2020年", DatePreposition::since, "以来"},
        {"Finnish postposition", "fi", "2020 jälkeen", "2020", DatePreposition::after, " jälkeen"},
        {"Thai", "th", "ตั้งแต่ปี 2563", "ปี 2563", DatePreposition::since, "ตั้งแต่"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto hit = lexicon(row.language)
                             .prepositionAround(folded(row.query), at(row.query, row.mention),
                                                endOf(row.query, row.mention));
        if (!row.preposition) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->preposition, *row.preposition);
        EXPECT_EQ(hit->start, at(row.query, row.prepositionText));
        EXPECT_EQ(hit->end, endOf(row.query, row.prepositionText));
    }
}

TEST(DateLexiconTest, PrepositionRanking) {
    struct Row {
        const char* name;
        PrepHit candidate;
        PrepHit best;
        bool outranks;
    };
    const std::vector<Row> rows = {
        {"since beats a longer within", {{4, 6}, DatePreposition::since}, {{0, 6}, DatePreposition::within}, true},
        {"within never beats since", {{0, 6}, DatePreposition::within}, {{4, 6}, DatePreposition::since}, false},
        {"longer wins among others", {{0, 6}, DatePreposition::before}, {{4, 6}, DatePreposition::since}, true},
        {"equal length keeps the earlier", {{4, 6}, DatePreposition::until}, {{4, 6}, DatePreposition::after},
         false},
        {"longer within beats within", {{0, 6}, DatePreposition::within}, {{4, 6}, DatePreposition::within}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(prepositionOutranks(row.candidate, row.best), row.outranks);
    }
}

TEST(DateLexiconTest, SinceOutranksALongerWithinMatch) {
    DateWords row = *findDateWords("en");
    row.since = {"since", ""};
    row.within = {R"(ever\s+since)", ""};
    const std::string query = "ever since 2020";
    const DateLexicon both(row);
    const auto ranked = both.prepositionAround(folded(query), 11, 15);
    ASSERT_TRUE(ranked.has_value());
    EXPECT_EQ(*ranked, (PrepHit{{5, 11}, DatePreposition::since}));

    row.since = {"", ""};
    const DateLexicon withinOnly(row);
    const auto fallback = withinOnly.prepositionAround(folded(query), 11, 15);
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(*fallback, (PrepHit{{0, 11}, DatePreposition::within}));
}

TEST(DateLexiconTest, ForTextOpensGatedLanguagesByScript) {
    const std::vector<std::string> ungated = {"en", "de", "fr", "es", "it", "pt", "nl", "pl",
                                              "tr", "sv", "da", "nb", "fi", "cs", "id", "vi"};
    struct Row {
        const char* name;
        std::string query;
        std::vector<std::string> gated;
    };
    const std::vector<Row> rows = {
        {"empty", "", {}},
        {"Latin only", "invoices since march 2024", {}},
        {"one Cyrillic letter", "report ф", {"ru", "uk"}},
        {"kanji", "会議 2024", {"ja", "zh"}},
        {"kana only", "かな", {"ja"}},
        {"Hangul", "보고서", {"ko"}},
        {"Thai", "รายงาน", {"th"}},
        {"Arabic", "تقرير", {"ar"}},
        {"Devanagari", "रिपोर्ट", {"hi"}},
        {"Hebrew opens nothing", "דוח", {}},
        {"mixed scripts", "отчёт 会議 تقرير", {"ru", "ar", "ja", "zh", "uk"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> codes = codesOf(DateLexicon::forText(std::string_view(row.query)));
        std::vector<std::string> expected;
        for (const DateWords& words : dateWordsTable()) {
            const std::string code(words.languageCode);
            if (std::find(ungated.begin(), ungated.end(), code) != ungated.end() ||
                std::find(row.gated.begin(), row.gated.end(), code) != row.gated.end()) {
                expected.push_back(code);
            }
        }
        EXPECT_EQ(codes, expected);
    }
}

// A megabyte of pasted text with a few dates in it: every expression scans it once.
TEST(DateLexiconTest, MegabyteQueryFinishesQuickly) {
    std::string filler;
    while (filler.size() < 330'000) {
        filler += "lorem ipsum dolor sit amet, consectetur adipiscing elit ";
    }
    const std::string query =
        "since march 2024 " + filler + " the last three weeks " + filler + " a day ago " + filler + " files from 2023";
    const std::u16string text = folded(query);
    const auto started = std::chrono::steady_clock::now();
    const DateLexicon& english = lexicon("en");
    EXPECT_EQ(english.years(text).size(), 2u);
    EXPECT_EQ(english.months(text).size(), 1u);
    EXPECT_EQ(english.lastN(text).size(), 1u);
    EXPECT_EQ(english.agoN(text).size(), 1u);
    EXPECT_TRUE(english.ranges(text).empty());
    EXPECT_TRUE(english.relative(text).empty());
    const std::size_t lastYear = text.rfind(u"2023");
    const auto preposition = english.prepositionAround(text, lastYear, lastYear + 4);
    ASSERT_TRUE(preposition.has_value());
    EXPECT_EQ(preposition->preposition, DatePreposition::within);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
}  // namespace quorvel::text
