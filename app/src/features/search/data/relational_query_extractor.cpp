#include "features/search/data/relational_query_extractor.h"

#include <algorithm>
#include <array>
#include <optional>

#include "features/search/data/query_text.h"
#include "regex/regex.h"

namespace quorvel::search {
namespace {

using regex::Regex;
using regex::RegexFlags;
using regex::RegexMatch;

constexpr RegexFlags kIgnoreCase{.caseInsensitive = true};

// Compiled once for the process; Regex is safe to share between threads.
const Regex& signedByPattern() {
    static const Regex pattern(R"(signed\s+by\s+([a-z][a-z]+(?:\s+[a-z][a-z]+)?))", kIgnoreCase);
    return pattern;
}

const Regex& nameSignedPattern() {
    static const Regex pattern(R"(\b([a-z][a-z]+(?:\s+[a-z][a-z]+)?)\s+signed\b)", kIgnoreCase);
    return pattern;
}

const Regex& nameBeforeActionPattern() {
    static const Regex pattern(R"(\b([a-z][a-z]+(?:\s+[a-z][a-z]+)?)\s+(?:signed|created|sent|received)\b)",
                               kIgnoreCase);
    return pattern;
}

const Regex& signingWordPattern() {
    static const Regex pattern(R"(\bsigned?\b|\bsignature\b)", kIgnoreCase);
    return pattern;
}

// Words that are never part of a person's name even when the name patterns take them.
constexpr std::array<std::u16string_view, 47> kPersonStopWords{
    u"a",         u"an",       u"the",      u"and",      u"or",        u"for",     u"from",    u"with",
    u"find",      u"show",     u"me",       u"get",      u"all",       u"any",     u"my",      u"our",
    u"that",      u"this",     u"last",     u"month",    u"week",      u"year",    u"today",   u"yesterday",
    u"contract",  u"contracts", u"invoice", u"invoices", u"receipt",   u"receipts", u"letter", u"letters",
    u"form",      u"forms",    u"agreement", u"signed",  u"sign",      u"signature", u"created", u"sent",
    u"received",  u"by",       u"of",       u"in",       u"on",        u"at",      u"to"};

bool isPersonStopWord(std::u16string_view word) {
    return std::find(kPersonStopWords.begin(), kPersonStopWords.end(), word) != kPersonStopWords.end();
}

std::optional<RegexMatch> firstMatchWithinLimits(const Regex& pattern, std::u16string_view text) {
    try {
        return pattern.firstMatch(text);
    } catch (const regex::RegexLimitError&) {
        return std::nullopt;
    }
}

std::optional<QueryActionIntent> findAction(std::u16string_view text) {
    bool signing = false;
    try {
        signing = signingWordPattern().matches(text);
    } catch (const regex::RegexLimitError&) {
        signing = false;
    }
    if (signing) {
        return QueryActionIntent::signed_;
    }
    if (query_text::contains(text, u"received")) {
        return QueryActionIntent::received;
    }
    if (query_text::contains(text, u"sent")) {
        return QueryActionIntent::sent;
    }
    if (query_text::contains(text, u"created")) {
        return QueryActionIntent::created;
    }
    return std::nullopt;
}

// "john  SMITH" -> "John Smith"; nothing when every word is a stop word.
std::optional<std::u16string> cleanPersonName(std::u16string_view raw) {
    std::u16string name;
    for (std::u16string& word : query_text::splitOnWhiteSpace(query_text::lower(query_text::trim(raw)))) {
        if (isPersonStopWord(word)) {
            continue;
        }
        if (word[0] >= u'a' && word[0] <= u'z') {
            word[0] = static_cast<char16_t>(word[0] - u'a' + u'A');
        }
        if (!name.empty()) {
            name += u' ';
        }
        name += word;
    }
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

void addWordsOnce(std::vector<std::string>& set, std::u16string_view text) {
    for (const std::u16string& word : query_text::splitOnWhiteSpace(text)) {
        std::string utf8Word = query_text::utf8(word);
        if (std::find(set.begin(), set.end(), utf8Word) == set.end()) {
            set.push_back(std::move(utf8Word));
        }
    }
}

}  // namespace

RelationalQueryHints RelationalQueryExtractor::extract(std::string_view query) {
    const std::u16string lowered = query_text::lower(query_text::trim(query_text::utf16(query)));
    if (lowered.empty()) {
        return {};
    }
    RelationalQueryHints hints;
    hints.actionIntent = findAction(lowered);

    std::optional<RegexMatch> match = firstMatchWithinLimits(signedByPattern(), lowered);
    bool matchIsPhrase = true;
    if (!match) {
        match = firstMatchWithinLimits(nameSignedPattern(), lowered);
    }
    if (!match && hints.actionIntent) {
        match = firstMatchWithinLimits(nameBeforeActionPattern(), lowered);
        // Only the name itself counts as matched here: the action word is stripped on its own.
        matchIsPhrase = false;
    }
    if (!match) {
        return hints;
    }
    const std::optional<std::u16string> person = cleanPersonName(match->group16(1));
    if (!person) {
        return hints;
    }
    hints.personName = query_text::utf8(*person);
    hints.matchedText = matchIsPhrase ? match->group(0) : query_text::utf8(query_text::lower(*person));
    return hints;
}

std::vector<std::string> RelationalQueryExtractor::tokensToStrip(const RelationalQueryHints& hints) {
    std::vector<std::string> words;
    if (hints.actionIntent) {
        switch (*hints.actionIntent) {
            case QueryActionIntent::signed_: addWordsOnce(words, u"signed sign signature by"); break;
            case QueryActionIntent::created: addWordsOnce(words, u"created"); break;
            case QueryActionIntent::sent: addWordsOnce(words, u"sent"); break;
            case QueryActionIntent::received: addWordsOnce(words, u"received"); break;
        }
    }
    if (hints.personName) {
        addWordsOnce(words, query_text::lower(query_text::utf16(*hints.personName)));
    }
    addWordsOnce(words, query_text::utf16(hints.matchedText));
    return words;
}

}  // namespace quorvel::search
