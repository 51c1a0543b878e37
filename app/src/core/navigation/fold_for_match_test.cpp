#include "core/navigation/fold_for_match.h"

#include "core/navigation/match_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::navigation {
namespace {

TEST(FoldForMatch, Cases) {
    struct Case {
        const char* name;
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"accents, case and punctuation", "Öffne die RECHNUNG!", "offne die rechnung"},
        {"full-width forms", "ＰＤＦ", "pdf"},
        {"typographic apostrophe", "l’été", "l ete"},
        {"Arabic vowel marks", "مُسْتَنَد", "مستند"},
        {"Arabic letter variants", "أإآٱ ى ة ؤ ئ", "اااا ي ه و ي"},
        {"tatweel", "كـــتاب", "كتاب"},
        {"sharp s and ligatures", "Straße Æsir Œuvre", "strasse aesir oeuvre"},
        {"Cyrillic io and short i", "Ёлка МОЙ", "елка мои"},
        {"Turkish dotless and dotted I", "ılık İstanbul", "ilik istanbul"},
        {"decomposed accent", "e\u0301te\u0301", "ete"},
        {"runs of separators", "  --quotes,,,  and\tinvoices  ", "quotes and invoices"},
        {"digits stay", "Top 10 PDFs", "top 10 pdfs"},
        {"CJK stays", "打开 设置！", "打开 设置"},
        {"Hangul stays", "설정을 열어줘", "설정을 열어줘"},
        {"Devanagari marks stay", "सेटिंग्स खोलो", "सेटिंग्स खोलो"},
        {"symbols only", "!!! ??", ""},
        {"empty", "", ""},
        {"emoji is a separator", "quotes😀now", "quotes now"},
        {"invalid UTF-8", "ab\xff" "cd", "ab cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(foldForMatch(c.text), c.folded);
    }
}

TEST(FoldForMatch, CjkAndLengths) {
    EXPECT_TRUE(hasCjk("请打开"));
    EXPECT_TRUE(hasCjk("ファイル"));
    EXPECT_TRUE(hasCjk("설정"));
    EXPECT_FALSE(hasCjk("настройки"));
    EXPECT_TRUE(hasHangul("ㄱ"));
    EXPECT_FALSE(hasHangul("設定"));
    EXPECT_EQ(utf16Length("abc"), 3U);
    EXPECT_EQ(utf16Length("é設"), 2U);
    EXPECT_EQ(utf16Length("😀"), 2U);
}

TEST(MatchText, TrimToken) {
    struct Case {
        const char* name;
        const char* token;
        const char* trimmed;
    };
    const Case cases[] = {
        {"Korean object ending", "설정을", "설정"},
        {"Korean direction ending first in order", "설정으로", "설정"},
        {"Korean ending longer than token is kept", "을", "을"},
        {"one-character Hangul token", "책", "책"},
        {"token equal to an ending", "에서", "에서"},
        {"only the first ending that applies", "파일의을", "파일의"},
        {"Arabic article", "الإعدادات", "إعدادات"},
        {"short Arabic token keeps the article", "الم", "الم"},
        {"four characters lose the article", "الكل", "كل"},
        {"Latin unchanged", "quotes", "quotes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trimToken(c.token), c.trimmed);
    }
}

TEST(MatchText, PhraseOperations) {
    const PhraseList phrases({"go", "go to", "Please", "設定を", "the"});
    // Folded, longest first.
    EXPECT_EQ(phrases.phrases(), (std::vector<std::string>{"please", "go to", "設定を", "the", "go"}));

    struct StripCase {
        const char* name;
        const char* text;
        bool stripped;
        const char* rest;
    };
    const StripCase cases[] = {
        {"longest phrase first", "go to settings", true, "settings"},
        {"needs a blank after a Latin phrase", "gopher", false, ""},
        {"whole text", "please", true, ""},
        {"from the end", "settings please", true, "settings"},
        {"end needs a blank before", "xthe", false, ""},
        {"CJK phrase needs no blank", "設定を開いて", true, "開いて"},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rest;
        EXPECT_EQ(phrases.stripStartOrEnd(c.text, rest), c.stripped);
        if (c.stripped) {
            EXPECT_EQ(rest, c.rest);
        }
    }

    EXPECT_EQ(phrases.removeEverywhere("the the quotes the"), "quotes");
    EXPECT_EQ(phrases.removeEverywhere("gotham go to the store"), "gotham store");
    EXPECT_EQ(phrases.removeEverywhere("新しい設定を見る"), "新しい 見る");
    EXPECT_TRUE(phrases.occursIn("open the quotes"));
    EXPECT_FALSE(phrases.occursIn("theme"));
    EXPECT_TRUE(phrases.occursIn("x設定をy"));
}

}  // namespace
}  // namespace quorvel::navigation
