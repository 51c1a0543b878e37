#include "features/documents/data/plain_text_sanitizer.h"

#include <unicode/uchar.h>

#include <array>
#include <set>
#include <vector>

#include "features/documents/data/plain_text_units.h"
#include "regex/regex.h"
#include "regex/utf16.h"

namespace quorvel::documents {

namespace {

// Lines with letters below this share of their length (and longer than kShortLine) are debris.
constexpr double kMinLetterShare = 0.3;
// Prefixed-tag lines whose text outside the tags is below this share of the line are debris.
constexpr double kMinTextOutsideTags = 0.3;
// Lines up to this length are never judged by their letter share.
constexpr std::size_t kShortLine = 10;
// Lines up to this length are never judged by their variety of characters.
constexpr std::size_t kMaxLineWithoutVarietyTest = 20;
// A longer line made of this many distinct code units or fewer is a rule or filler.
constexpr std::size_t kMaxDistinctUnitsOfFiller = 3;

// Patterns compiled once; a compiled Regex is safe to share between threads.
struct GarbagePatterns {
    regex::Regex openingTag{R"(^</?[a-zA-Z][\w:.]*[\s/>])"};
    regex::Regex proseRun{R"([a-zA-Z]{3,}[^<>]{10,})"};
    regex::Regex prefixedTag{R"(</?[a-z]+:[a-zA-Z])"};
    regex::Regex prefixedTagStart{R"(</?[a-z]+:)"};
    regex::Regex anyTag{R"(<[^>]+>)"};
    regex::Regex partName{R"(^[\w/_\-]+\.(xml|rels|png|jpeg|jpg|gif|emf|wmf)$)", regex::RegexFlags{.caseInsensitive = true}};
    regex::Regex schemaUrn{R"(^(display_)?urn:schemas)"};
};

const GarbagePatterns& patterns() {
    static const GarbagePatterns compiled;
    return compiled;
}

// A search that gives up on its budget counts as no match: the line is then judged by the
// remaining tests instead of failing the extraction.
bool safeMatches(const regex::Regex& pattern, std::u16string_view text) {
    try {
        return pattern.matches(text);
    } catch (const regex::RegexLimitError&) {
        return false;
    }
}

std::size_t safeCount(const regex::Regex& pattern, std::u16string_view text) {
    try {
        return pattern.findAll(text).size();
    } catch (const regex::RegexLimitError&) {
        return 0;
    }
}

bool containsAny(std::u16string_view text, std::initializer_list<std::u16string_view> needles) {
    for (const auto needle : needles) {
        if (text.find(needle) != std::u16string_view::npos) {
            return true;
        }
    }
    return false;
}

bool startsWithAny(std::u16string_view text, std::initializer_list<std::u16string_view> prefixes) {
    for (const auto prefix : prefixes) {
        if (text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// Letters (general category L) counted per code point, as a Unicode-mode \p{L} search would.
std::size_t countLetters(std::u16string_view text) {
    std::size_t letters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t codePoint = text[at];
        if (regex::isHighSurrogate(text[at]) && at + 1 < text.size() && regex::isLowSurrogate(text[at + 1])) {
            codePoint = 0x10000 + ((static_cast<char32_t>(text[at]) - 0xD800) << 10) + (text[at + 1] - 0xDC00);
            ++at;
        }
        if ((U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & U_GC_L_MASK) != 0) {
            ++letters;
        }
    }
    return letters;
}

bool isPrefixedTagSoup(std::u16string_view s) {
    const auto& p = patterns();
    if (!safeMatches(p.prefixedTag, s)) {
        return false;
    }
    const std::size_t prefixedTags = safeCount(p.prefixedTagStart, s);
    std::u16string outside;
    try {
        outside = p.anyTag.replaceAll(s, [](const regex::RegexMatch&) { return std::u16string(); });
    } catch (const regex::RegexLimitError&) {
        outside = std::u16string(s);
    }
    const double rest = static_cast<double>(trimUnits(outside).size());
    return prefixedTags > 0 && rest < kMinTextOutsideTags * static_cast<double>(s.size());
}

}  // namespace

bool isGarbageLine(std::u16string_view line) {
    const std::u16string_view s = trimUnits(line);
    const std::size_t length = s.size();
    if (length == 0) {
        return false;
    }
    if (startsWithAny(s, {u"<?xml", u"<?mso-"})) {
        return true;
    }
    const auto& p = patterns();
    if (safeMatches(p.openingTag, s) && !safeMatches(p.proseRun, s)) {
        return true;
    }
    if (containsAny(s, {u"xmlns:", u"xmlns=", u"<xsd:", u"<xs:", u"</xsd:", u"</xs:"})) {
        return true;
    }
    if (isPrefixedTagSoup(s)) {
        return true;
    }
    if (safeMatches(p.partName, s)) {
        return true;
    }
    if (containsAny(s, {u".xmlPK", u".relsPK"})) {
        return true;
    }
    if (startsWithAny(s, {u"[Content_Types]", u"_rels/", u"word/", u"ppt/", u"xl/", u"theme/", u"docProps/",
                          u"customXml/"}) ||
        s.find(u"/_rels/") != std::u16string_view::npos) {
        return true;
    }
    if (containsAny(s, {u"schemas.openxmlformats.org", u"schemas.microsoft.com", u"purl.org/dc/", u"dublincore.org/",
                        u"ContentType=", u"contentType=", u"PartName="})) {
        return true;
    }
    if (safeMatches(p.schemaUrn, s)) {
        return true;
    }
    if (startsWithAny(s, {u"Microsoft Office", u"Microsoft Word"})) {
        return true;
    }
    if (length > kShortLine &&
        static_cast<double>(countLetters(s)) < kMinLetterShare * static_cast<double>(length)) {
        return true;
    }
    if (length <= kMaxLineWithoutVarietyTest) {
        return false;
    }
    std::set<char16_t> distinct;
    for (const char16_t unit : s) {
        distinct.insert(unit);
        if (distinct.size() > kMaxDistinctUnitsOfFiller) {
            return false;
        }
    }
    return true;
}

bool isGarbageLine(std::string_view line) { return isGarbageLine(std::u16string_view(regex::toUtf16(line))); }

std::optional<std::string> sanitizeExtractedText(std::string_view text) {
    const std::u16string wide = regex::toUtf16(text);
    if (trimUnits(wide).empty()) {
        return std::nullopt;
    }
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    const std::u16string_view all(wide);
    while (true) {
        const std::size_t end = all.find(u'\n', start);
        const std::u16string_view line = trimUnits(all.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (!line.empty()) {
            if (!isGarbageLine(line)) {
                lines.push_back(line);
            }
        } else if (!lines.empty() && !lines.back().empty()) {
            lines.push_back(line);
        }
        if (end == std::u16string_view::npos) {
            break;
        }
        start = end + 1;
    }
    std::u16string joined;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) {
            joined.push_back(u'\n');
        }
        joined.append(lines[index]);
    }
    const std::u16string_view result = trimUnits(joined);
    if (result.empty()) {
        return std::nullopt;
    }
    return regex::toUtf8(result);
}

}  // namespace quorvel::documents
