#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/number_words.h"

namespace quorvel::text {

// Longest text (UTF-16 code units) read as a Chinese numeral: 十二, 二十三.
inline constexpr std::size_t kMaxChineseNumeralUnits = 3;

// The numbers one to twelve written as words in one language of the user interface, so a
// query that spells a count ("three months", "drei Monate") works like one with digits.
class SpelledNumbers {
public:
    // The object for the tag's language ("pt-BR" and "pt_BR" use "pt"), or nullptr when
    // the table has no row for it. Built once per language and kept for the process.
    static const SpelledNumbers* of(std::string_view languageTag);

    // The number the text denotes: a decimal integer (native and full-width digits count,
    // after folding), else a Chinese numeral in any language, else a number word of the
    // tag's language. Absent when none of them reads.
    static std::optional<std::int64_t> parse(std::u16string_view text, std::string_view languageTag);
    static std::optional<std::int64_t> parse(std::string_view text, std::string_view languageTag);

    // One alternation of the number words of several languages together, each word once;
    // languages without a row and those whose numbers are not space-separated words
    // (zh, ja, ko, th) are skipped. Empty when no word is left.
    static std::string patternOf(const std::vector<std::string>& languageCodes);

    // A word as the word map keys it: folded with foldQueryText, trimmed, every run of
    // white space as one blank.
    static std::u16string normaliseWord(std::u16string_view word);

    explicit SpelledNumbers(const NumberWords& row);
    SpelledNumbers(const SpelledNumbers&) = delete;
    SpelledNumbers& operator=(const SpelledNumbers&) = delete;

    const std::string& languageCode() const { return languageCode_; }

    // The alternative that matches this language's number words in folded text: for zh
    // and ja the class of numeral characters, otherwise "(?:" the words longest first ")"
    // with "\s+" between the parts of a word, or the empty text when there are none.
    // Computed on first read and kept.
    const std::string& pattern() const;

    // The number a single word denotes in this language (zh and ja also read numerals).
    std::optional<int> valueOf(std::u16string_view word) const;
    std::optional<int> valueOf(std::string_view word) const;

    // Normalised word to number.
    const std::map<std::u16string, int>& words() const { return words_; }

private:
    std::string languageCode_;
    std::map<std::u16string, int> words_;
    std::vector<std::u16string> sortedAlternatives_;
    mutable std::once_flag patternOnce_;
    mutable std::string pattern_;
};

// A Chinese numeral of one to three units of 十 and the digits 一 to 九 (两 and 兩 as 2).
std::optional<int> chineseNumeral(std::u16string_view text);

}  // namespace quorvel::text
