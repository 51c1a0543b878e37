#include "core/text/spelled_numbers.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>

#include "core/text/language_code.h"
#include "core/text/query_fold.h"
#include "regex/utf16.h"
#include "text/white_space.h"

namespace quorvel::text {

namespace {

constexpr std::string_view kNumeralClass = "[一二两兩三四五六七八九十]{1,3}";

bool usesNumeralClass(std::string_view code) {
    return code == "zh" || code == "ja";
}

// Longest first; equal lengths in ascending code-unit order.
void sortForAlternation(std::vector<std::u16string>& words) {
    std::sort(words.begin(), words.end(), [](const std::u16string& a, const std::u16string& b) {
        if (a.size() != b.size()) {
            return a.size() > b.size();
        }
        return a < b;
    });
}

bool isPatternSyntax(char16_t unit) {
    return std::u16string_view(u"\\^$.|?*+()[]{}/").find(unit) != std::u16string_view::npos;
}

// "(?:" alternatives ")" with each blank as "\s+"; the empty text for no alternatives.
std::string joinAlternatives(const std::vector<std::u16string>& words) {
    if (words.empty()) {
        return {};
    }
    std::u16string out = u"(?:";
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            out += u'|';
        }
        for (const char16_t unit : words[i]) {
            if (unit == u' ') {
                out += u"\\s+";
                continue;
            }
            if (isPatternSyntax(unit)) {
                out += u'\\';
            }
            out += unit;
        }
    }
    out += u')';
    return regex::toUtf8(out);
}

const NumberWords* findRow(std::string_view code) {
    for (const NumberWords& row : numberWordsTable()) {
        if (row.languageCode == code) {
            return &row;
        }
    }
    return nullptr;
}

std::optional<std::int64_t> decimalInteger(std::u16string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < u'0' || unit > u'9') {
            return std::nullopt;
        }
        const int digit = unit - u'0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<int> chineseNumeral(std::u16string_view text) {
    if (text.empty() || text.size() > kMaxChineseNumeralUnits) {
        return std::nullopt;
    }
    int sum = 0;
    std::optional<int> pending;
    for (const char16_t unit : text) {
        int digit = 0;
        switch (unit) {
            case u'一':
                digit = 1;
                break;
            case u'二':
            case u'两':
            case u'兩':
                digit = 2;
                break;
            case u'三':
                digit = 3;
                break;
            case u'四':
                digit = 4;
                break;
            case u'五':
                digit = 5;
                break;
            case u'六':
                digit = 6;
                break;
            case u'七':
                digit = 7;
                break;
            case u'八':
                digit = 8;
                break;
            case u'九':
                digit = 9;
                break;
            case u'十':
                sum += 10 * pending.value_or(1);
                pending.reset();
                continue;
            default:
                return std::nullopt;
        }
        pending = digit;
    }
    return sum + pending.value_or(0);
}

std::u16string SpelledNumbers::normaliseWord(std::u16string_view word) {
    const std::u16string folded = foldQueryText(word);
    std::u16string out;
    bool pendingBlank = false;
    for (const char16_t unit : folded) {
        if (isEcmaWhiteSpace(unit)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) {
            out += u' ';
            pendingBlank = false;
        }
        out += unit;
    }
    return out;
}

SpelledNumbers::SpelledNumbers(const NumberWords& row) : languageCode_(row.languageCode) {
    for (std::size_t i = 0; i < row.entries.size(); ++i) {
        const std::u16string entry = regex::toUtf16(row.entries[i]);
        std::size_t from = 0;
        while (from <= entry.size()) {
            std::size_t bar = entry.find(u'|', from);
            if (bar == std::u16string::npos) {
                bar = entry.size();
            }
            const std::u16string form = normaliseWord(std::u16string_view(entry).substr(from, bar - from));
            if (!form.empty()) {
                words_[form] = static_cast<int>(i) + 1;
            }
            from = bar + 1;
        }
    }
    for (const auto& [word, value] : words_) {
        sortedAlternatives_.push_back(word);
    }
    sortForAlternation(sortedAlternatives_);
}

const std::string& SpelledNumbers::pattern() const {
    std::call_once(patternOnce_, [this] {
        pattern_ = usesNumeralClass(languageCode_) ? std::string(kNumeralClass) : joinAlternatives(sortedAlternatives_);
    });
    return pattern_;
}

std::optional<int> SpelledNumbers::valueOf(std::u16string_view word) const {
    const std::u16string key = normaliseWord(word);
    if (const auto found = words_.find(key); found != words_.end()) {
        return found->second;
    }
    if (usesNumeralClass(languageCode_)) {
        return chineseNumeral(key);
    }
    return std::nullopt;
}

std::optional<int> SpelledNumbers::valueOf(std::string_view word) const {
    return valueOf(std::u16string_view(regex::toUtf16(word)));
}

const SpelledNumbers* SpelledNumbers::of(std::string_view languageTag) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SpelledNumbers>, std::less<>> cache;

    const std::string code = languageCodeOf(languageTag);
    const std::lock_guard lock(mutex);
    if (const auto found = cache.find(code); found != cache.end()) {
        return found->second.get();
    }
    const NumberWords* row = findRow(code);
    if (row == nullptr) {
        return nullptr;
    }
    auto built = std::make_unique<SpelledNumbers>(*row);
    const SpelledNumbers* result = built.get();
    cache.emplace(code, std::move(built));
    return result;
}

std::optional<std::int64_t> SpelledNumbers::parse(std::u16string_view text, std::string_view languageTag) {
    const std::u16string normalised = normaliseWord(text);
    if (const auto integer = decimalInteger(normalised)) {
        return integer;
    }
    if (const auto numeral = chineseNumeral(normalised)) {
        return *numeral;
    }
    const SpelledNumbers* numbers = of(languageTag);
    if (numbers == nullptr) {
        return std::nullopt;
    }
    if (const auto found = numbers->words_.find(normalised); found != numbers->words_.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::optional<std::int64_t> SpelledNumbers::parse(std::string_view text, std::string_view languageTag) {
    return parse(std::u16string_view(regex::toUtf16(text)), languageTag);
}

std::string SpelledNumbers::patternOf(const std::vector<std::string>& languageCodes) {
    std::set<std::u16string> gathered;
    for (const std::string& tag : languageCodes) {
        const std::string code = languageCodeOf(tag);
        if (usesNumeralClass(code) || code == "ko" || code == "th") {
            continue;
        }
        const SpelledNumbers* numbers = of(code);
        if (numbers == nullptr) {
            continue;
        }
        for (const auto& [word, value] : numbers->words_) {
            gathered.insert(word);
        }
    }
    std::vector<std::u16string> words(gathered.begin(), gathered.end());
    sortForAlternation(words);
    return joinAlternatives(words);
}

}  // namespace quorvel::text
