#include "shared/localization/ui_text_template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

std::optional<std::string> match(const Rows& templates, std::string_view text) {
    const std::vector<UiTextTemplate> compiled = compileUiTextTemplates(templates);
    return matchUiTextTemplates(compiled, text);
}

TEST(UiTextTemplateTest, PrefixAndLiteralLengthInUtf16Units) {
    const UiTextTemplate reading("Reading section {} of {}", "{}. bölüm okunuyor ({} bölümden)");
    EXPECT_EQ(reading.prefix(), "Reading section ");
    EXPECT_EQ(reading.literalLength(), 20u);
    EXPECT_EQ(reading.pattern().captureCount(), 2u);

    const UiTextTemplate leading("{} — «{}» 📄", "x");
    EXPECT_EQ(leading.prefix(), "");
    // " — «" is 4 units, "» 📄" is 4 (the emoji takes two).
    EXPECT_EQ(leading.literalLength(), 8u);

    const UiTextTemplate noSlot("Done", "Fertig");
    EXPECT_EQ(noSlot.prefix(), "Done");
    EXPECT_EQ(noSlot.pattern().captureCount(), 0u);
}

TEST(UiTextTemplateTest, MatchingRules) {
    struct Row {
        const char* name;
        Rows templates;
        const char* text;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows{
        {"two slots in order",
         {{"Reading section {} of {}", "{}. bölüm okunuyor ({} bölümden)"}},
         "Reading section 3 of 12",
         "3. bölüm okunuyor (12 bölümden)"},
        {"the last slot takes the rest",
         {{"Reading section {} of {}", "x {} {}"}},
         "Reading section 3 of 12.",
         "x 3 12."},
        {"anchored at the start", {{"Reading section {} of {}", "x"}}, "Now Reading section 3 of 12", std::nullopt},
        {"case-sensitive", {{"Reading section {} of {}", "x"}}, "reading section 3 of 12", std::nullopt},
        {"metacharacters are literal",
         {{"Cost ($) of {} [x]. {a}|*+?^\\/", "Prix de {}"}},
         "Cost ($) of tea [x]. {a}|*+?^\\/",
         "Prix de tea"},
        {"metacharacters do not act", {{"Cost ($) of {} [x]", "Prix de {}"}}, "Cost $ of tea x", std::nullopt},
        {"dot takes line breaks",
         {{"Note: {}", "Notiz: {}"}},
         "Note: first\nsecond\r\nthird",
         "Notiz: first\nsecond\r\nthird"},
        {"slot at the start", {{"{} selected", "{} ausgewählt"}}, "3 files selected", "3 files ausgewählt"},
        {"empty capture", {{"Open {}", "Öffnen {}"}}, "Open ", "Öffnen "},
        {"adjacent slots: the first lazy group stays empty", {{"{}{}!", "[{}|{}]"}}, "ab!", "[|ab]"},
        {"lazy groups take the first separator", {{"{} of {}", "{} von {}"}}, "1 of 2 of 3", "1 von 2 of 3"},
        {"surrogate pairs pass through captures",
         {{"Saved {} to {}", "{} gespeichert in {}"}},
         "Saved 📄 a.pdf to 🗂️",
         "📄 a.pdf gespeichert in 🗂️"},
        {"a template without slots matches only its own text", {{"Done", "Fertig"}}, "Done", "Fertig"},
        {"a template without slots is not a prefix match", {{"Done", "Fertig"}}, "Done!", std::nullopt},
        {"fewer slots drop the extra captures",
         {{"Move {} to {}", "Verschieben: {}"}},
         "Move a to b",
         "Verschieben: a"},
        {"more slots keep the surplus", {{"Move {}", "{} verschieben nach {}"}}, "Move a", "a verschieben nach {}"},
        {"a captured slot marker is not filled again",
         {{"Rename {} to {}", "Umbenennen von {} in {}"}},
         "Rename {} to b",
         "Umbenennen von {} in b"},
        {"captures go in unchanged", {{"Delete {}?", "{} löschen?"}}, "Delete Form?", "Form löschen?"},
        {"no template", {}, "Anything", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(match(row.templates, row.text), row.expected) << row.name;
    }
}

TEST(UiTextTemplateTest, MostLiteralTextWinsWhateverTheDataOrder) {
    const Rows templates{
        {"{} {}", "generic {} {}"},
        {"Delete {}", "short {}"},
        {"Delete {} forever", "long {}"},
        {"{} forever", "suffix {}"},
    };
    EXPECT_EQ(match(templates, "Delete notes forever"), "long notes");
    EXPECT_EQ(match(templates, "Delete notes"), "short notes");
    EXPECT_EQ(match(templates, "Keep notes forever"), "suffix Keep notes");
    EXPECT_EQ(match(templates, "Keep notes"), "generic Keep notes");

    const std::vector<UiTextTemplate> sorted = compileUiTextTemplates(templates);
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0].translation(), "long {}");
    EXPECT_EQ(sorted[3].translation(), "generic {} {}");
}

TEST(UiTextTemplateTest, TheSortKeepsTheDataOrderAmongEqualLengths) {
    const Rows templates{{"A {}", "first {}"}, {"{} B", "second {}"}};
    // Both match "A B" with one literal character; the first in the data wins.
    EXPECT_EQ(match(templates, "A B"), "first B");
    const Rows swapped{{"{} B", "second {}"}, {"A {}", "first {}"}};
    EXPECT_EQ(match(swapped, "A B"), "second A");
}

}  // namespace
}  // namespace quorvel
