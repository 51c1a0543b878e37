#include "features/search/data/search_citation.h"

#include <algorithm>

#include "features/search/data/query_text.h"

namespace quorvel::search {
namespace {

// ECMAScript white space and line terminators.
bool isWhiteSpace(char16_t unit) {
    switch (unit) {
        case u' ':
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case u'\u00A0':
        case u'\u1680':
        case u'\u2028':
        case u'\u2029':
        case u'\u202F':
        case u'\u205F':
        case u'\u3000':
        case u'\uFEFF':
            return true;
        default:
            return unit >= u'\u2000' && unit <= u'\u200A';
    }
}

// Paragraph breaks (a line end, any white space, another line end) before `end`: non-overlapping,
// each reaching to the last line end of its white-space run, as a greedy pattern match does.
int paragraphBreaksBefore(std::u16string_view text, std::size_t end) {
    int breaks = 0;
    std::size_t i = 0;
    while (i < end) {
        if (text[i] != u'\n') {
            ++i;
            continue;
        }
        std::size_t lastLineEnd = std::u16string_view::npos;
        for (std::size_t j = i + 1; j < end && isWhiteSpace(text[j]); ++j) {
            if (text[j] == u'\n') {
                lastLineEnd = j;
            }
        }
        if (lastLineEnd == std::u16string_view::npos) {
            ++i;
        } else {
            ++breaks;
            i = lastLineEnd + 1;
        }
    }
    return breaks;
}

std::u16string collapseWhiteSpace(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    bool inRun = false;
    for (const char16_t unit : text) {
        if (isWhiteSpace(unit)) {
            if (!inRun) {
                out.push_back(u' ');
            }
            inRun = true;
        } else {
            out.push_back(unit);
            inRun = false;
        }
    }
    return out;
}

}  // namespace

std::vector<SearchCitation> SearchCitations::build(const std::optional<std::string>& text,
                                                   const std::vector<std::string>& keywords) {
    std::vector<SearchCitation> citations;
    if (!text || keywords.empty()) {
        return citations;
    }
    const std::u16string original = query_text::utf16(*text);
    if (query_text::trim(original).empty()) {
        return citations;
    }
    const std::u16string lowered = query_text::lower(original);
    for (const std::string& keyword : keywords) {
        if (citations.size() >= kMaxCitations) {
            break;
        }
        const std::u16string needle = query_text::utf16(keyword);
        const std::size_t hit = lowered.find(needle);
        if (hit == std::u16string::npos) {
            continue;
        }
        // Lower-casing may change the length in rare scripts; positions are clamped to the original.
        const std::size_t size = original.size();
        const std::size_t start = std::min(hit > kContextBefore ? hit - kContextBefore : 0, size);
        const std::size_t end = std::min(hit + needle.size() + kContextAfter, size);
        std::u16string snippet = collapseWhiteSpace(std::u16string_view(original).substr(start, end - start));
        if (start > 0) {
            snippet.insert(0, u"...");
        }
        if (end < size) {
            snippet.append(u"...");
        }
        citations.push_back(SearchCitation{query_text::utf8(snippet),
                                           1 + paragraphBreaksBefore(original, std::min(hit, size))});
    }
    return citations;
}

}  // namespace quorvel::search
