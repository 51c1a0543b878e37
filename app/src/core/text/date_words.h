#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace quorvel::text {

// Words for the four date units in the order day, week, month, year; an empty text when
// the language has no such form.
struct UnitForms {
    std::string_view day{};
    std::string_view week{};
    std::string_view month{};
    std::string_view year{};
};

// Words that govern a date: a pattern standing before it and one standing after it
// (postpositions); either may be empty.
struct DatePrep {
    std::string_view before{};
    std::string_view after{};
};

// One language's date vocabulary. Every text is an ECMAScript pattern fragment written for
// folded, lower-case text (the lexicon folds it again, so accents may be kept). Templates
// use the placeholders {n} (count), {u} (unit word), {s} (singular form), {d} (dual form),
// {y} (year), {mnum} (month number), {a} and {b} (first and last year of a range).
struct DateWords {
    std::string_view languageCode{};
    // Written without spaces between words: no word-boundary guards around patterns.
    bool noWordSpaces = false;
    // January first; all empty when the language names months only by number.
    std::array<std::string_view, 12> monthNames{};
    std::array<std::string_view, 12> monthShort{};
    std::string_view monthPrefix{};
    std::string_view monthYearWord{};
    std::vector<std::string_view> monthTemplates{};
    // In the order of RelativeDate.
    std::array<std::string_view, 8> relative{};
    UnitForms units{};
    UnitForms singular{};
    UnitForms dual{};
    std::vector<std::string_view> lastN{};
    std::vector<std::string_view> nextN{};
    std::vector<std::string_view> olderThan{};
    std::vector<std::string_view> ago{};
    std::vector<std::string_view> withinN{};
    std::string_view yearBefore{};
    std::string_view yearAfter{};
    DatePrep since{};
    DatePrep before{};
    DatePrep after{};
    DatePrep until{};
    DatePrep within{};
    std::vector<std::string_view> ranges{};
};

// One row per language of the user interface, in this order: en, de, fr, es, it, pt, nl,
// pl, ru, tr, ar, hi, ja, ko, zh, sv, da, nb, fi, cs, uk, id, vi, th.
const std::vector<DateWords>& dateWordsTable();

// The row of a language code, or nullptr.
const DateWords* findDateWords(std::string_view languageCode);

}  // namespace quorvel::text
