#include "core/navigation/match_text.h"

#include "core/navigation/fold_for_match.h"

#include <algorithm>
#include <numeric>

namespace quorvel::navigation {
namespace {

constexpr std::string_view kArabicArticle = "\u0627\u0644";  // "ال"
// Korean particle endings, tried in this order.
constexpr std::string_view kKoreanEndings[] = {"으로", "에서", "을", "를", "은", "는", "이", "가", "로", "에", "의"};

bool boundaryAt(std::string_view text, std::size_t position) {
    return position >= text.size() || text[position] == ' ';
}

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(from, start);
        if (at == std::string::npos) {
            break;
        }
        result.append(text, start, at - start);
        result.append(to);
        start = at + from.size();
    }
    if (start == 0) {
        return;
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

}  // namespace

std::string trimToken(std::string_view token) {
    const std::size_t length = utf16Length(token);
    if (length >= 4 && token.starts_with(kArabicArticle)) {
        return std::string(token.substr(kArabicArticle.size()));
    }
    if (length >= 2 && hasHangul(token)) {
        for (std::string_view ending : kKoreanEndings) {
            if (token.ends_with(ending) && length > utf16Length(ending)) {
                return std::string(token.substr(0, token.size() - ending.size()));
            }
        }
    }
    return std::string(token);
}

std::vector<std::string> splitAtBlanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) {
            blank = text.size();
        }
        if (blank > start) {
            words.emplace_back(text.substr(start, blank - start));
        }
        start = blank + 1;
    }
    return words;
}

std::string joinWithBlanks(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        text += word;
    }
    return text;
}

std::string withoutBlanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != ' ') {
            result.push_back(c);
        }
    }
    return result;
}

std::string collapseBlanks(std::string_view text) {
    std::string result;
    bool blank = false;
    for (char c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        if (space) {
            blank = true;
            continue;
        }
        if (blank && !result.empty()) {
            result.push_back(' ');
        }
        blank = false;
        result.push_back(c);
    }
    return result;
}

bool stripPhraseStart(std::string_view text, std::string_view phrase, bool cjk, std::string& rest) {
    if (!text.starts_with(phrase) || !(cjk || boundaryAt(text, phrase.size()))) {
        return false;
    }
    rest = trimmed(text.substr(phrase.size()));
    return true;
}

bool stripPhraseEnd(std::string_view text, std::string_view phrase, bool cjk, std::string& rest) {
    if (!text.ends_with(phrase)) {
        return false;
    }
    const std::size_t start = text.size() - phrase.size();
    // The character just before the phrase must be a blank, or the phrase must begin the text.
    if (!(cjk || start == 0 || text[start - 1] == ' ')) {
        return false;
    }
    rest = trimmed(text.substr(0, start));
    return true;
}

PhraseList::PhraseList(const std::vector<std::string>& phrases) {
    std::vector<std::string> folded;
    for (const std::string& phrase : phrases) {
        std::string text = foldForMatch(phrase);
        if (!text.empty() && std::find(folded.begin(), folded.end(), text) == folded.end()) {
            folded.push_back(std::move(text));
        }
    }
    std::vector<std::size_t> lengths;
    lengths.reserve(folded.size());
    for (const std::string& phrase : folded) {
        lengths.push_back(utf16Length(phrase));
    }
    std::vector<std::size_t> order(folded.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lengths[a] > lengths[b]; });
    for (std::size_t index : order) {
        cjk_.push_back(hasCjk(folded[index]));
        padded_.push_back(" " + folded[index] + " ");
        phrases_.push_back(std::move(folded[index]));
    }
}

bool PhraseList::contains(std::string_view phrase) const {
    return std::find(phrases_.begin(), phrases_.end(), phrase) != phrases_.end();
}

bool PhraseList::stripStart(std::string_view text, std::string& rest, std::string* matched) const {
    for (std::size_t i = 0; i < phrases_.size(); ++i) {
        if (stripPhraseStart(text, phrases_[i], cjk_[i], rest)) {
            if (matched != nullptr) {
                *matched = phrases_[i];
            }
            return true;
        }
    }
    return false;
}

bool PhraseList::stripEnd(std::string_view text, std::string& rest, std::string* matched) const {
    for (std::size_t i = 0; i < phrases_.size(); ++i) {
        if (stripPhraseEnd(text, phrases_[i], cjk_[i], rest)) {
            if (matched != nullptr) {
                *matched = phrases_[i];
            }
            return true;
        }
    }
    return false;
}

bool PhraseList::stripStartOrEnd(std::string_view text, std::string& rest, std::string* matched) const {
    for (std::size_t i = 0; i < phrases_.size(); ++i) {
        if (stripPhraseStart(text, phrases_[i], cjk_[i], rest) || stripPhraseEnd(text, phrases_[i], cjk_[i], rest)) {
            if (matched != nullptr) {
                *matched = phrases_[i];
            }
            return true;
        }
    }
    return false;
}

std::string PhraseList::removeEverywhere(std::string_view text) const {
    std::string padded = " " + std::string(text) + " ";
    for (std::size_t i = 0; i < phrases_.size(); ++i) {
        if (cjk_[i]) {
            replaceAll(padded, phrases_[i], " ");
            continue;
        }
        while (padded.find(padded_[i]) != std::string::npos) {
            replaceAll(padded, padded_[i], " ");
        }
    }
    return collapseBlanks(padded);
}

bool PhraseList::occursIn(std::string_view text) const {
    const std::string padded = " " + std::string(text) + " ";
    for (std::size_t i = 0; i < phrases_.size(); ++i) {
        if (padded.find(cjk_[i] ? phrases_[i] : padded_[i]) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace quorvel::navigation
