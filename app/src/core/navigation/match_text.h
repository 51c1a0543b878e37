#pragma once

// Text operations of destination search, over folded text (see foldForMatch): tokens are separated
// by single blanks, and positions are byte offsets, which agree with character positions for the
// rules here because a blank is one byte.

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::navigation {

// Drops the Arabic article from a token of 4 characters or more, or the first Korean particle
// ending that a Hangul token of 2 characters or more ends with and is longer than.
std::string trimToken(std::string_view token);

// The text split at blanks, without empty parts.
std::vector<std::string> splitAtBlanks(std::string_view text);
std::string joinWithBlanks(const std::vector<std::string>& words);
std::string withoutBlanks(std::string_view text);
// Trimmed, with every run of white space reduced to one blank.
std::string collapseBlanks(std::string_view text);

// A folded phrase list: no duplicates, no empty text, longest first (ties keep their order).
class PhraseList {
public:
    PhraseList() = default;
    // Folds each phrase.
    explicit PhraseList(const std::vector<std::string>& phrases);

    const std::vector<std::string>& phrases() const { return phrases_; }
    bool contains(std::string_view phrase) const;

    // The rest of the text after the first phrase it starts with (a CJK phrase needs no blank
    // after it), trimmed; the phrase is reported through `matched`. False when none applies.
    bool stripStart(std::string_view text, std::string& rest, std::string* matched = nullptr) const;
    // The same at the end of the text.
    bool stripEnd(std::string_view text, std::string& rest, std::string* matched = nullptr) const;
    // For each phrase in order: strip it from the start, else from the end; the first that strips
    // wins. This is how a request sheds its command words.
    bool stripStartOrEnd(std::string_view text, std::string& rest, std::string* matched = nullptr) const;
    // Removes every occurrence: CJK phrases anywhere, others between blanks; trimmed and collapsed.
    std::string removeEverywhere(std::string_view text) const;
    // Some phrase occurs: CJK phrases anywhere, others between blanks.
    bool occursIn(std::string_view text) const;

private:
    std::vector<std::string> phrases_;
    std::vector<std::string> padded_;  // " phrase ", for the between-blanks rules
    std::vector<bool> cjk_;
};

bool stripPhraseStart(std::string_view text, std::string_view phrase, bool cjk, std::string& rest);
bool stripPhraseEnd(std::string_view text, std::string_view phrase, bool cjk, std::string& rest);

}  // namespace quorvel::navigation
