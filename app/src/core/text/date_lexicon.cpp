#include "core/text/date_lexicon.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "core/text/language_code.h"
#include "core/text/preposition_rank.h"
#include "core/text/query_fold.h"
#include "core/text/spelled_numbers.h"
#include "regex/utf16.h"

namespace quorvel::text {

namespace {

using regex::Regex;
using regex::RegexFlags;
using regex::RegexMatch;

constexpr RegexFlags kUnicode{.unicode = true};

// A pattern may neither start nor end inside a word.
constexpr std::string_view kStartGuard = R"((?<![\p{L}\p{M}\p{N}]))";
constexpr std::string_view kEndGuard = R"((?![\p{L}\p{M}\p{N}]))";

// 19xx or 20xx (Thai also 25xx, Buddhist era) not touching a digit, point, hyphen or
// slash before, nor one of them and a digit after: "2023-05" and "1.2023" hold no year.
constexpr std::string_view kYear = R"((?<![\d.\-/])(?:19|20)\d{2}(?![\d.\-/]\d))";
constexpr std::string_view kThaiYear = R"((?<![\d.\-/])(?:19|20|25)\d{2}(?![\d.\-/]\d))";
constexpr std::string_view kRangeYear = R"((?<!\d)(?:19|20)\d{2}(?!\d))";
constexpr std::string_view kThaiRangeYear = R"((?<!\d)(?:19|20|25)\d{2}(?!\d))";
constexpr std::string_view kMonthNumber = R"((?<mnum>\d{1,2}))";

// A year above this, read in Thai, is a Buddhist-era year.
constexpr int kLastGregorianYearInThai = 2399;
constexpr int kBuddhistEraOffset = 543;

std::string fold(std::string_view pattern) {
    return foldQueryPattern(pattern);
}

std::string wholeText(std::string_view pattern) {
    return "^(?:" + std::string(pattern) + ")$";
}

std::string optionalGroup(const std::string& pattern) {
    return pattern.empty() ? std::string() : "(?:" + pattern + ")?";
}

std::vector<RegexMatch> searchAll(const Regex& regex, std::u16string_view text) {
    try {
        return regex.findAll(text);
    } catch (const regex::RegexError&) {
        return {};
    }
}

std::optional<RegexMatch> searchFirst(const Regex& regex, std::u16string_view text) {
    try {
        return regex.firstMatch(text);
    } catch (const regex::RegexError&) {
        return std::nullopt;
    }
}

bool tookPart(const RegexMatch& match, const std::optional<std::size_t>& group) {
    return group.has_value() && match.hasGroup(*group);
}

std::optional<int> smallNumber(std::u16string_view digits) {
    if (digits.empty() || digits.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char16_t unit : digits) {
        if (unit < u'0' || unit > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (unit - u'0');
    }
    return value;
}

struct Placeholders {
    std::string_view count;
    std::string_view unit;
    std::string_view singular;
    std::string_view dual;
    std::string_view year;
    std::string_view rangeYear;
};

// Replaces every placeholder in one pass, so that text put in is never read again.
std::string expand(std::string_view pattern, const Placeholders& with) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                const std::string_view name = pattern.substr(i + 1, close - i - 1);
                std::string replacement;
                bool known = true;
                if (name == "n") {
                    replacement = with.count;
                } else if (name == "u") {
                    replacement = "(?<u>" + std::string(with.unit) + ")";
                } else if (name == "s") {
                    replacement = "(?<s>" + std::string(with.singular) + ")";
                } else if (name == "d") {
                    replacement = "(?<d>" + std::string(with.dual) + ")";
                } else if (name == "y") {
                    replacement = "(?<y>" + std::string(with.year) + ")";
                } else if (name == "a") {
                    replacement = "(?<a>" + std::string(with.rangeYear) + ")";
                } else if (name == "b") {
                    replacement = "(?<b>" + std::string(with.rangeYear) + ")";
                } else if (name == "mnum") {
                    replacement = kMonthNumber;
                } else {
                    known = false;
                }
                if (known) {
                    out += replacement;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += pattern[i];
        ++i;
    }
    return out;
}

std::string_view formOf(const UnitForms& forms, DateUnit unit) {
    switch (unit) {
        case DateUnit::day:
            return forms.day;
        case DateUnit::week:
            return forms.week;
        case DateUnit::month:
            return forms.month;
        case DateUnit::year:
            return forms.year;
    }
    return {};
}

// The non-empty forms, folded, in unit order.
std::vector<std::pair<DateUnit, std::string>> foldedForms(const UnitForms& forms) {
    std::vector<std::pair<DateUnit, std::string>> out;
    for (const DateUnit unit : kDateUnits) {
        const std::string_view form = formOf(forms, unit);
        if (!form.empty()) {
            out.emplace_back(unit, fold(form));
        }
    }
    return out;
}

std::string joinForms(const std::vector<std::pair<DateUnit, std::string>>& forms) {
    std::string out;
    for (const auto& [unit, form] : forms) {
        if (!out.empty()) {
            out += '|';
        }
        out += form;
    }
    return out;
}

std::string joinNonEmpty(const std::array<std::string_view, 12>& patterns) {
    std::string out;
    for (const std::string_view pattern : patterns) {
        if (pattern.empty()) {
            continue;
        }
        if (!out.empty()) {
            out += '|';
        }
        out += fold(pattern);
    }
    return out;
}

const DatePrep& prepOf(const DateWords& row, DatePreposition preposition) {
    switch (preposition) {
        case DatePreposition::since:
            return row.since;
        case DatePreposition::before:
            return row.before;
        case DatePreposition::after:
            return row.after;
        case DatePreposition::until:
            return row.until;
        case DatePreposition::within:
            return row.within;
    }
    return row.within;
}

// Script gates: a gated language's lexicon is tried only when its script occurs.
std::vector<std::pair<std::string_view, Regex>> buildScriptGates() {
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"ru", R"(\p{Script=Cyrillic})"},
        {"uk", R"(\p{Script=Cyrillic})"},
        {"th", R"(\p{Script=Thai})"},
        {"ar", R"(\p{Script=Arabic})"},
        {"hi", R"(\p{Script=Devanagari})"},
        {"ja", R"([\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}])"},
        {"ko", R"(\p{Script=Hangul})"},
        {"zh", R"(\p{Script=Han})"},
    };
    std::vector<std::pair<std::string_view, Regex>> gates;
    for (const auto& [code, pattern] : rows) {
        gates.emplace_back(code, Regex(pattern, kUnicode));
    }
    return gates;
}

const std::vector<std::pair<std::string_view, Regex>>& scriptGates() {
    static const std::vector<std::pair<std::string_view, Regex>> gates = buildScriptGates();
    return gates;
}

}  // namespace

struct DateLexicon::Template {
    Regex regex;
    std::optional<std::size_t> n;
    std::optional<std::size_t> u;
    std::optional<std::size_t> s;
    std::optional<std::size_t> d;
    std::optional<std::size_t> y;
    std::optional<std::size_t> a;
    std::optional<std::size_t> b;
    std::optional<std::size_t> mnum;

    explicit Template(Regex compiled)
        : regex(std::move(compiled)),
          n(regex.groupIndex("n")),
          u(regex.groupIndex("u")),
          s(regex.groupIndex("s")),
          d(regex.groupIndex("d")),
          y(regex.groupIndex("y")),
          a(regex.groupIndex("a")),
          b(regex.groupIndex("b")),
          mnum(regex.groupIndex("mnum")) {}
};

DateLexicon::DateLexicon(const DateWords& row)
    : languageCode_(row.languageCode), noWordSpaces_(row.noWordSpaces) {
    const bool thai = languageCode_ == "th";

    const auto units = foldedForms(row.units);
    const auto singular = foldedForms(row.singular);
    const auto dual = foldedForms(row.dual);
    unitAlt_ = joinForms(units);
    singularAlt_ = joinForms(singular);
    dualAlt_ = joinForms(dual);
    for (const auto& [unit, form] : units) {
        unitWords_.emplace_back(unit, Regex(wholeText(form), kUnicode));
    }
    for (const auto& [unit, form] : singular) {
        singularWords_.emplace_back(unit, Regex(wholeText(form), kUnicode));
    }
    for (const auto& [unit, form] : dual) {
        dualWords_.emplace_back(unit, Regex(wholeText(form), kUnicode));
    }

    count_ = R"((?<n>(?<![\d.,])\d{1,)" + std::to_string(kMaxCountDigits) + R"(}(?!\d))";
    if (const SpelledNumbers* numbers = SpelledNumbers::of(languageCode_);
        numbers != nullptr && !numbers->pattern().empty()) {
        count_ += '|';
        if (languageCode_ == "ko") {
            // A Korean number word glued to a preceding syllable is part of another word.
            count_ += R"((?<!\p{Script=Hangul}))";
        }
        count_ += numbers->pattern();
    }
    count_ += ')';
    yearPattern_ = thai ? kThaiYear : kYear;
    rangeYearPattern_ = thai ? kThaiRangeYear : kRangeYear;

    lastN_ = compileTemplates(row.lastN);
    nextN_ = compileTemplates(row.nextN);
    olderN_ = compileTemplates(row.olderThan);
    withinN_ = compileTemplates(row.withinN);
    ranges_ = compileTemplates(row.ranges);
    monthTemplates_ = compileTemplates(row.monthTemplates);
    for (const std::string_view pattern : row.ago) {
        agoTemplates_.emplace_back(pattern);
    }

    for (std::size_t i = 0; i < row.relative.size(); ++i) {
        if (!row.relative[i].empty()) {
            relative_.emplace_back(kRelativeDates[i], Regex(guarded(fold(row.relative[i])), kUnicode));
        }
    }

    const std::string yearBefore = fold(row.yearBefore);
    const std::string yearAfter = fold(row.yearAfter);
    const std::string yearBody =
        optionalGroup(yearBefore) + "(?<y>" + yearPattern_ + ")" + optionalGroup(yearAfter);
    year_.emplace(noWordSpaces_ ? yearBody : std::string(kStartGuard) + yearBody + std::string(kEndGuard),
                  kUnicode);

    const std::string names = joinNonEmpty(row.monthNames);
    if (!names.empty()) {
        const std::string shortForms = joinNonEmpty(row.monthShort);
        const std::string monthYearWord = fold(row.monthYearWord);
        const std::string tail = R"((?:\s+)" + (monthYearWord.empty() ? "" : "(?:" + monthYearWord + R"(\s+)?)") +
                                 optionalGroup(yearBefore) + "(?<y>" + yearPattern_ + ")" +
                                 optionalGroup(yearAfter) + ")?";
        const std::string prefix = optionalGroup(fold(row.monthPrefix));
        monthFull_.emplace(guarded(prefix + "(?<m>" + names + ")" + tail), kUnicode);
        monthAny_.emplace(
            guarded(prefix + "(?<m>" + names + (shortForms.empty() ? "" : "|" + shortForms) + ")" + tail),
            kUnicode);
        for (std::size_t i = 0; i < 12; ++i) {
            if (row.monthNames[i].empty()) {
                continue;
            }
            const std::string name = fold(row.monthNames[i]);
            monthNames_[i].emplace(wholeText(name), kUnicode);
            const std::string word = row.monthShort[i].empty() ? name : name + "|" + fold(row.monthShort[i]);
            monthWords_[i].emplace(wholeText(word), kUnicode);
        }
    }

    for (std::size_t i = 0; i < prep_.size(); ++i) {
        const DatePrep& words = prepOf(row, kDatePrepositions[i]);
        if (!words.before.empty()) {
            const std::string body = "(?:" + fold(words.before) + R"()\s*$)";
            prep_[i].before.emplace(noWordSpaces_ ? body : std::string(kStartGuard) + body, kUnicode);
        }
        if (!words.after.empty()) {
            const std::string body = R"(^\s*(?:)" + fold(words.after) + ")";
            prep_[i].after.emplace(noWordSpaces_ ? body : body + std::string(kEndGuard), kUnicode);
        }
    }
}

DateLexicon::~DateLexicon() = default;

std::string DateLexicon::guarded(std::string_view pattern) const {
    const std::string body = "(?:" + std::string(pattern) + ")";
    return noWordSpaces_ ? body : std::string(kStartGuard) + body + std::string(kEndGuard);
}

std::vector<DateLexicon::Template> DateLexicon::compileTemplates(const std::vector<std::string_view>& patterns) const {
    const Placeholders with{count_, unitAlt_, singularAlt_, dualAlt_, yearPattern_, rangeYearPattern_};
    std::vector<Template> out;
    for (const std::string_view pattern : patterns) {
        if (pattern.empty()) {
            continue;
        }
        // A template built on forms the language lacks could only match an empty group.
        if ((singularAlt_.empty() && pattern.find("{s}") != std::string_view::npos) ||
            (dualAlt_.empty() && pattern.find("{d}") != std::string_view::npos)) {
            continue;
        }
        out.emplace_back(Regex(guarded(expand(fold(pattern), with)), kUnicode));
    }
    return out;
}

std::optional<DateUnit> DateLexicon::firstUnit(const UnitMatchers& matchers, std::u16string_view text) const {
    for (const auto& [unit, matcher] : matchers) {
        try {
            if (matcher.matches(text)) {
                return unit;
            }
        } catch (const regex::RegexError&) {
        }
    }
    return std::nullopt;
}

int DateLexicon::readYear(std::u16string_view digits) const {
    const int year = smallNumber(digits).value_or(0);
    if (languageCode_ == "th" && year > kLastGregorianYearInThai) {
        return year - kBuddhistEraOffset;
    }
    return year;
}

std::vector<YearHit> DateLexicon::years(std::u16string_view folded) const {
    std::vector<YearHit> hits;
    const std::optional<std::size_t> group = year_->groupIndex("y");
    for (const RegexMatch& match : searchAll(*year_, folded)) {
        hits.push_back({{match.start(), match.end()}, readYear(match.group16(group.value_or(0)))});
    }
    return hits;
}

std::vector<MonthHit> DateLexicon::months(std::u16string_view folded, bool shortForms) const {
    std::vector<MonthHit> hits;
    const std::optional<Regex>& names = shortForms ? monthAny_ : monthFull_;
    if (names) {
        const std::optional<std::size_t> nameGroup = names->groupIndex("m");
        const std::optional<std::size_t> yearGroup = names->groupIndex("y");
        for (const RegexMatch& match : searchAll(*names, folded)) {
            const std::u16string name = match.group16(nameGroup.value_or(0));
            std::optional<int> month;
            for (std::size_t i = 0; i < 12 && !month; ++i) {
                const std::optional<Regex>& matcher = shortForms ? monthWords_[i] : monthNames_[i];
                try {
                    if (matcher && matcher->matches(name)) {
                        month = static_cast<int>(i) + 1;
                    }
                } catch (const regex::RegexError&) {
                }
            }
            if (!month) {
                continue;
            }
            MonthHit hit{{match.start(), match.end()}, *month, std::nullopt};
            if (tookPart(match, yearGroup)) {
                hit.year = readYear(match.group16(*yearGroup));
            }
            hits.push_back(hit);
        }
    }
    for (const Template& monthTemplate : monthTemplates_) {
        for (const RegexMatch& match : searchAll(monthTemplate.regex, folded)) {
            if (!tookPart(match, monthTemplate.mnum)) {
                continue;
            }
            const std::optional<int> month = smallNumber(match.group16(*monthTemplate.mnum));
            if (!month || *month < 1 || *month > 12) {
                continue;
            }
            MonthHit hit{{match.start(), match.end()}, *month, std::nullopt};
            if (tookPart(match, monthTemplate.y)) {
                hit.year = readYear(match.group16(*monthTemplate.y));
            }
            hits.push_back(hit);
        }
    }
    return hits;
}

std::vector<RangeHit> DateLexicon::ranges(std::u16string_view folded) const {
    std::vector<RangeHit> hits;
    for (const Template& range : ranges_) {
        for (const RegexMatch& match : searchAll(range.regex, folded)) {
            if (!tookPart(match, range.a) || !tookPart(match, range.b)) {
                continue;
            }
            const int first = readYear(match.group16(*range.a));
            const int last = readYear(match.group16(*range.b));
            if (last < first) {
                continue;
            }
            hits.push_back({{match.start(), match.end()}, first, last});
        }
    }
    return hits;
}

std::vector<RelativeHit> DateLexicon::relative(std::u16string_view folded) const {
    std::vector<RelativeHit> hits;
    for (const auto& [date, matcher] : relative_) {
        for (const RegexMatch& match : searchAll(matcher, folded)) {
            hits.push_back({{match.start(), match.end()}, date});
        }
    }
    return hits;
}

std::vector<RollingHit> DateLexicon::rolling(const std::vector<Template>& templates,
                                             std::u16string_view folded) const {
    std::vector<RollingHit> hits;
    for (const Template& rollingTemplate : templates) {
        for (const RegexMatch& match : searchAll(rollingTemplate.regex, folded)) {
            std::optional<std::int64_t> count;
            std::optional<DateUnit> unit;
            if (tookPart(match, rollingTemplate.d)) {
                count = 2;
                unit = firstUnit(dualWords_, match.group16(*rollingTemplate.d));
            } else if (tookPart(match, rollingTemplate.s)) {
                count = 1;
                unit = firstUnit(singularWords_, match.group16(*rollingTemplate.s));
            } else {
                if (tookPart(match, rollingTemplate.n)) {
                    count = SpelledNumbers::parse(match.group16(*rollingTemplate.n), languageCode_);
                }
                if (tookPart(match, rollingTemplate.u)) {
                    unit = firstUnit(unitWords_, match.group16(*rollingTemplate.u));
                }
            }
            if (!count || *count < 1 || *count > INT_MAX || !unit) {
                continue;
            }
            hits.push_back({{match.start(), match.end()}, static_cast<int>(*count), *unit});
        }
    }
    return hits;
}

std::vector<RollingHit> DateLexicon::lastN(std::u16string_view folded) const {
    return rolling(lastN_, folded);
}

std::vector<RollingHit> DateLexicon::nextN(std::u16string_view folded) const {
    return rolling(nextN_, folded);
}

std::vector<RollingHit> DateLexicon::withinN(std::u16string_view folded) const {
    return rolling(withinN_, folded);
}

std::vector<RollingHit> DateLexicon::olderThan(std::u16string_view folded) const {
    return rolling(olderN_, folded);
}

std::vector<RollingHit> DateLexicon::agoN(std::u16string_view folded) const {
    std::call_once(agoOnce_, [this] {
        std::vector<std::string_view> patterns(agoTemplates_.begin(), agoTemplates_.end());
        agoN_ = compileTemplates(patterns);
    });
    return rolling(agoN_, folded);
}

std::optional<PrepHit> DateLexicon::prepositionAround(std::u16string_view folded, std::size_t start,
                                                      std::size_t end) const {
    end = std::min(end, folded.size());
    start = std::min(start, end);
    std::optional<PrepHit> best;
    const auto offer = [&best](const PrepHit& candidate) {
        if (!best || prepositionOutranks(candidate, *best)) {
            best = candidate;
        }
    };
    for (std::size_t i = 0; i < prep_.size(); ++i) {
        const DatePreposition preposition = kDatePrepositions[i];
        if (prep_[i].before) {
            if (const auto match = searchFirst(*prep_[i].before, folded.substr(0, start))) {
                offer({{match->start(), start}, preposition});
            }
        }
        if (prep_[i].after) {
            if (const auto match = searchFirst(*prep_[i].after, folded.substr(end))) {
                offer({{end, end + match->end()}, preposition});
            }
        }
    }
    return best;
}

const DateLexicon* DateLexicon::of(std::string_view languageTag) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<DateLexicon>, std::less<>> cache;

    const std::string code = languageCodeOf(languageTag);
    const std::lock_guard lock(mutex);
    if (const auto found = cache.find(code); found != cache.end()) {
        return found->second.get();
    }
    const DateWords* row = findDateWords(code);
    if (row == nullptr) {
        return nullptr;
    }
    auto built = std::make_unique<DateLexicon>(*row);
    const DateLexicon* result = built.get();
    cache.emplace(code, std::move(built));
    return result;
}

std::vector<const DateLexicon*> DateLexicon::forText(std::u16string_view query) {
    const auto& gates = scriptGates();
    std::vector<const DateLexicon*> lexicons;
    for (const DateWords& row : dateWordsTable()) {
        bool open = true;
        for (const auto& [code, gate] : gates) {
            if (code == row.languageCode) {
                try {
                    open = gate.matches(query);
                } catch (const regex::RegexError&) {
                    open = false;
                }
                break;
            }
        }
        if (open) {
            if (const DateLexicon* lexicon = of(row.languageCode)) {
                lexicons.push_back(lexicon);
            }
        }
    }
    return lexicons;
}

std::vector<const DateLexicon*> DateLexicon::forText(std::string_view query) {
    return forText(std::u16string_view(regex::toUtf16(query)));
}

}  // namespace quorvel::text
