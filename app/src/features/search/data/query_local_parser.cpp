#include "features/search/data/query_local_parser.h"

#include <algorithm>
#include <array>

#include "features/search/data/query_amount_rules.h"
#include "features/search/data/query_text.h"
#include "features/search/data/relational_query_extractor.h"
#include "regex/regex.h"
#include "text/white_space.h"

namespace quorvel::search {
namespace {

using documents::DocumentType;

struct TypeWord {
    std::u16string_view word;
    DocumentType type;
};

constexpr std::array<TypeWord, 17> kTypeWords{{
    {u"invoice", DocumentType::invoice},         {u"invoices", DocumentType::invoice},
    {u"receipt", DocumentType::receipt},         {u"receipts", DocumentType::receipt},
    {u"contract", DocumentType::contract},       {u"contracts", DocumentType::contract},
    {u"agreement", DocumentType::contract},      {u"letter", DocumentType::letter},
    {u"letters", DocumentType::letter},          {u"form", DocumentType::form},
    {u"forms", DocumentType::form},              {u"id", DocumentType::id},
    {u"id card", DocumentType::id},              {u"passport", DocumentType::id},
    {u"license", DocumentType::id},              {u"certificate", DocumentType::certificate},
    {u"certificates", DocumentType::certificate},
}};

constexpr std::array<std::u16string_view, 34> kKeywordStopWords{
    u"a",    u"an",     u"the",  u"my",   u"me",  u"i",   u"is",   u"are",      u"was",       u"were",
    u"for",  u"to",     u"from", u"in",   u"on",  u"at",  u"of",   u"with",     u"and",       u"or",
    u"find", u"search", u"show", u"get",  u"all", u"any", u"that", u"this",     u"document",  u"documents",
    u"doc",  u"docs",   u"file", u"files"};

constexpr regex::RegexFlags kIgnoreCase{.caseInsensitive = true};

std::vector<regex::RegexMatch> allMatches(const regex::Regex& pattern, std::u16string_view text) {
    try {
        return pattern.findAll(text);
    } catch (const regex::RegexLimitError&) {
        return {};
    }
}

bool isWordUnit(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') ||
           unit == u'_';
}

bool listed(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

}  // namespace

std::optional<DocumentType> QueryLocalParser::extractDocType(std::u16string_view lowered) {
    for (const TypeWord& entry : kTypeWords) {
        if (entry.word.find(u' ') != std::u16string_view::npos && query_text::contains(lowered, entry.word)) {
            return entry.type;
        }
    }
    for (const std::u16string& word : query_text::splitOnWhiteSpace(lowered)) {
        for (const TypeWord& entry : kTypeWords) {
            if (entry.word == word) {
                return entry.type;
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> QueryLocalParser::extractTags(std::u16string_view text) {
    static const regex::Regex hashTag(R"(#(\w+))");
    static const regex::Regex taggedWord(R"((?:tagged|tag[:\s])\s*(\w+))", kIgnoreCase);
    std::vector<std::string> tags;
    for (const regex::RegexMatch& match : allMatches(hashTag, text)) {
        tags.push_back(query_text::utf8(query_text::lower(match.group16(1))));
    }
    for (const regex::RegexMatch& match : allMatches(taggedWord, text)) {
        std::string tag = query_text::utf8(query_text::lower(match.group16(1)));
        if (!listed(tags, tag)) {
            tags.push_back(std::move(tag));
        }
    }
    return tags;
}

std::vector<std::string> QueryLocalParser::extractKeywords(std::u16string_view text) {
    const std::u16string lowered = query_text::lower(text);
    std::vector<std::string> keywords;
    std::size_t index = 0;
    const auto isSeparator = [](char16_t unit) {
        return unit == u',' || unit == u';' || text::isEcmaWhiteSpace(unit);
    };
    while (index < lowered.size()) {
        while (index < lowered.size() && isSeparator(lowered[index])) {
            ++index;
        }
        const std::size_t start = index;
        while (index < lowered.size() && !isSeparator(lowered[index])) {
            ++index;
        }
        const std::u16string_view piece(lowered.data() + start, index - start);
        if (piece.size() < 2 || piece.front() == u'#' ||
            std::find(kKeywordStopWords.begin(), kKeywordStopWords.end(), piece) != kKeywordStopWords.end()) {
            continue;
        }
        std::u16string word;
        std::copy_if(piece.begin(), piece.end(), std::back_inserter(word), isWordUnit);
        if (!word.empty()) {
            keywords.push_back(query_text::utf8(word));
        }
    }
    return keywords;
}

ParsedQuery QueryLocalParser::parse(std::string_view text, const QueryClockReading& clock) {
    const std::u16string original = query_text::utf16(text);
    const std::u16string lowered = query_text::lower(original);
    std::u16string working = original;
    ParsedQuery::Fields fields;
    fields.rawQuery = query_text::utf8(original);

    if (std::optional<QueryDateMatch> date = extractQueryDateRange(lowered, clock)) {
        fields.filterLabels.push_back(date->range.label());
        query_text::replaceFirstWithBlank(working, date->matchedText);
        fields.dateRange = date->range;
    }
    if (std::optional<QueryAmountMatch> amount = extractQueryAmountRange(lowered)) {
        fields.filterLabels.push_back(amount->range.label());
        query_text::replaceFirstWithBlank(working, amount->matchedText);
        fields.amountRange = amount->range;
    }
    if (const std::optional<DocumentType> type = extractDocType(lowered)) {
        fields.filterLabels.push_back(upperAscii(documents::documentTypeName(*type)));
        for (const TypeWord& entry : kTypeWords) {
            if (entry.type == *type) {
                query_text::replaceAllWithBlank(working, entry.word);
            }
        }
        fields.docType = type;
    }

    const RelationalQueryHints hints = RelationalQueryExtractor::extract(fields.rawQuery);
    std::vector<std::string> usedUp;
    if (hints.personName || hints.actionIntent) {
        usedUp = RelationalQueryExtractor::tokensToStrip(hints);
    }
    if (hints.personName) {
        fields.filterLabels.push_back(*hints.personName);
        query_text::replaceFirstWithBlank(working, query_text::utf16(hints.matchedText));
        fields.personName = hints.personName;
    }
    if (hints.actionIntent) {
        fields.filterLabels.emplace_back(queryActionIntentLabel(*hints.actionIntent));
        for (const std::string& word : usedUp) {
            query_text::replaceFirstWithBlank(working, query_text::utf16(word));
        }
        fields.actionIntent = hints.actionIntent;
    }

    fields.tags = extractTags(working);
    for (std::string& keyword : extractKeywords(working)) {
        if (!listed(usedUp, keyword)) {
            fields.keywords.push_back(std::move(keyword));
        }
    }
    fields.confidence = fields.dateRange || fields.amountRange || fields.docType || fields.personName ||
                                fields.actionIntent || !fields.tags.empty()
                            ? kFilterConfidence
                            : kKeywordsOnlyConfidence;
    fields.aiEnriched = false;
    return ParsedQuery(std::move(fields));
}

}  // namespace quorvel::search
