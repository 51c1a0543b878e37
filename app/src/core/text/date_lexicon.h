#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/date_types.h"
#include "core/text/date_words.h"
#include "regex/regex.h"

namespace quorvel::text {

// Longest count, in digits, that a rolling window accepts ("last 1000 days" is no window).
inline constexpr int kMaxCountDigits = 3;

// The compiled date vocabulary of one language: finds years, months, year ranges, relative
// dates, rolling windows and governing prepositions in a query folded with foldQueryText.
// It only reports hits and their UTF-16 positions (which are positions in the unfolded
// query); callers decide what a hit means. Every query runs each of its expressions over
// the whole text and reports that expression's non-overlapping matches in order;
// different expressions may report overlapping hits. A search that exceeds the regex
// budget reports nothing for that expression.
class DateLexicon {
public:
    // The lexicon of the tag's language ("de_AT" uses "de"), or nullptr when the word table
    // has no row for it. Built on first request and kept for the life of the process.
    static const DateLexicon* of(std::string_view languageTag);

    // The lexicons to try on a query, in word-table order: every language without a script
    // gate, plus each gated language (ru, uk, th, ar, hi, ja, ko, zh) whose script occurs
    // in the text. The text is only tested, not folded.
    static std::vector<const DateLexicon*> forText(std::u16string_view query);
    static std::vector<const DateLexicon*> forText(std::string_view query);

    // Compiles a row; throws regex::RegexError when one of its patterns does not compile.
    explicit DateLexicon(const DateWords& row);
    ~DateLexicon();
    DateLexicon(const DateLexicon&) = delete;
    DateLexicon& operator=(const DateLexicon&) = delete;

    const std::string& languageCode() const { return languageCode_; }
    bool noWordSpaces() const { return noWordSpaces_; }

    std::vector<YearHit> years(std::u16string_view folded) const;
    // Month names (with short forms unless `shortForms` is false) with an optional year,
    // then the numeric month templates.
    std::vector<MonthHit> months(std::u16string_view folded, bool shortForms = true) const;
    std::vector<RangeHit> ranges(std::u16string_view folded) const;
    std::vector<RelativeHit> relative(std::u16string_view folded) const;
    std::vector<RollingHit> lastN(std::u16string_view folded) const;
    std::vector<RollingHit> nextN(std::u16string_view folded) const;
    std::vector<RollingHit> withinN(std::u16string_view folded) const;
    std::vector<RollingHit> agoN(std::u16string_view folded) const;
    std::vector<RollingHit> olderThan(std::u16string_view folded) const;

    // The preposition that governs the date mention [start, end): words before it (the hit
    // runs from those words to `start`) or after it (from `end` to the end of those words).
    // Every other preposition outranks `within`; otherwise the longer match wins and the
    // earlier candidate (order since, before, after, until, within) wins ties.
    std::optional<PrepHit> prepositionAround(std::u16string_view folded, std::size_t start, std::size_t end) const;

private:
    // A compiled template with the numbers of its named groups.
    struct Template;
    using UnitMatchers = std::vector<std::pair<DateUnit, regex::Regex>>;
    struct PrepMatchers {
        std::optional<regex::Regex> before;
        std::optional<regex::Regex> after;
    };

    std::string guarded(std::string_view pattern) const;
    std::vector<Template> compileTemplates(const std::vector<std::string_view>& patterns) const;
    std::vector<RollingHit> rolling(const std::vector<Template>& templates, std::u16string_view folded) const;
    std::optional<DateUnit> firstUnit(const UnitMatchers& matchers, std::u16string_view text) const;
    int readYear(std::u16string_view digits) const;

    std::string languageCode_;
    bool noWordSpaces_;
    std::string unitAlt_;
    std::string singularAlt_;
    std::string dualAlt_;
    std::string count_;
    std::string yearPattern_;
    std::string rangeYearPattern_;
    UnitMatchers unitWords_;
    UnitMatchers singularWords_;
    UnitMatchers dualWords_;
    std::vector<Template> lastN_;
    std::vector<Template> nextN_;
    std::vector<Template> olderN_;
    std::vector<Template> withinN_;
    std::vector<Template> ranges_;
    std::vector<Template> monthTemplates_;
    std::vector<std::string> agoTemplates_;
    mutable std::once_flag agoOnce_;
    mutable std::vector<Template> agoN_;
    std::vector<std::pair<RelativeDate, regex::Regex>> relative_;
    std::optional<regex::Regex> year_;
    // Month index (0 for January) to a whole-text matcher of its name, and of its name or
    // short form; absent for a month without a name.
    std::array<std::optional<regex::Regex>, 12> monthNames_;
    std::array<std::optional<regex::Regex>, 12> monthWords_;
    std::optional<regex::Regex> monthFull_;
    std::optional<regex::Regex> monthAny_;
    std::array<PrepMatchers, 5> prep_;
};

}  // namespace quorvel::text
