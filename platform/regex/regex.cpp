#include "regex/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "regex/ecma_pattern.h"
#include "regex/utf16.h"

namespace quorvel::regex {

namespace {

std::string errorText(int code) {
    PCRE2_UCHAR16 buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    if (length < 0) {
        return "PCRE2 error " + std::to_string(code);
    }
    return toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(length)));
}

PCRE2_SPTR16 units(std::u16string_view text) {
    return reinterpret_cast<PCRE2_SPTR16>(text.data());
}

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using MatchDataPtr = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

}  // namespace

struct Regex::Compiled {
    struct CodeDeleter {
        void operator()(pcre2_code* pattern) const { pcre2_code_free(pattern); }
    };
    struct MatchContextDeleter {
        void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
    };
    struct CompileContextDeleter {
        void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
    };

    std::unique_ptr<pcre2_code, CodeDeleter> code;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> matchContext;

    MatchDataPtr newMatchData() const {
        MatchDataPtr data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
        if (!data) {
            throw std::bad_alloc();
        }
        return data;
    }
};

RegexMatch::RegexMatch(std::u16string_view subject, std::vector<std::pair<std::size_t, std::size_t>> spans)
    : spans_(std::move(spans)) {
    texts_.reserve(spans_.size());
    for (const auto& [first, last] : spans_) {
        texts_.emplace_back(first == npos ? std::u16string_view() : subject.substr(first, last - first));
    }
}

bool RegexMatch::hasGroup(std::size_t index) const {
    return index < spans_.size() && spans_[index].first != npos;
}

std::u16string RegexMatch::group16(std::size_t index) const {
    return index < texts_.size() ? texts_[index] : std::u16string();
}

std::string RegexMatch::group(std::size_t index) const {
    return toUtf8(group16(index));
}

std::size_t RegexMatch::start(std::size_t index) const {
    return index < spans_.size() ? spans_[index].first : npos;
}

std::size_t RegexMatch::end(std::size_t index) const {
    return index < spans_.size() ? spans_[index].second : npos;
}

Regex::Regex(std::string_view pattern, RegexFlags flags)
    : pattern_(pattern), flags_(flags), compiled_(std::make_unique<Compiled>()) {
    const std::u16string translated = toUtf16(translateEcmaPattern(pattern, flags));

    // UCP gives Unicode case folding without the u flag too; the ASCII meanings of \d \w \b
    // are kept by the rewrite, which spells them as explicit classes.
    std::uint32_t options = PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY | PCRE2_MATCH_UNSET_BACKREF |
                            PCRE2_ALT_CIRCUMFLEX | PCRE2_UCP;
    if (flags.caseInsensitive) {
        options |= PCRE2_CASELESS;
    }
    if (flags.multiline) {
        options |= PCRE2_MULTILINE;
    }
    if (flags.dotAll) {
        options |= PCRE2_DOTALL;
    }
    if (flags.unicode) {
        // Subjects are made valid UTF-16 once per call (see prepareSubject) and searched without
        // PCRE2's own check, which would otherwise rescan the rest of the text for every match.
        options |= PCRE2_UTF;
    }

    std::unique_ptr<pcre2_compile_context, Compiled::CompileContextDeleter> compileContext(
        pcre2_compile_context_create(nullptr));
    if (!compileContext) {
        throw std::bad_alloc();
    }
    pcre2_set_newline(compileContext.get(), PCRE2_NEWLINE_ANYCRLF);

    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled_->code.reset(pcre2_compile(units(translated), translated.size(), options, &errorCode, &errorOffset,
                                        compileContext.get()));
    if (!compiled_->code) {
        throw RegexError("invalid pattern /" + pattern_ + "/: " + errorText(errorCode) + " (at offset " +
                         std::to_string(errorOffset) + " of the rewritten pattern)");
    }

    compiled_->matchContext.reset(pcre2_match_context_create(nullptr));
    if (!compiled_->matchContext) {
        throw std::bad_alloc();
    }
    pcre2_set_match_limit(compiled_->matchContext.get(), kMatchLimit);
    pcre2_set_depth_limit(compiled_->matchContext.get(), kDepthLimit);
    pcre2_set_heap_limit(compiled_->matchContext.get(), kHeapLimitKib);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

std::size_t Regex::captureCount() const {
    std::uint32_t count = 0;
    pcre2_pattern_info(compiled_->code.get(), PCRE2_INFO_CAPTURECOUNT, &count);
    return count;
}

std::optional<std::size_t> Regex::groupIndex(std::string_view name) const {
    const std::u16string name16 = toUtf16(name);
    const int number = pcre2_substring_number_from_name(compiled_->code.get(), units(name16));
    if (number < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(number);
}

namespace {

// One pcre2_match call; fills `spans` (group 0 first) and returns whether it matched.
bool runMatch(const pcre2_code* code, pcre2_match_context* context, pcre2_match_data* data,
              std::u16string_view text, std::size_t from, std::size_t groups,
              std::vector<std::pair<std::size_t, std::size_t>>& spans, std::uint32_t matchOptions) {
    const int rc = pcre2_match(code, units(text), text.size(), from, matchOptions, data, context);
    if (rc == PCRE2_ERROR_NOMATCH) {
        return false;
    }
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT) {
        throw RegexLimitError("regex search gave up: " + errorText(rc));
    }
    if (rc < 0) {
        throw RegexError("regex search failed: " + errorText(rc));
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    spans.assign(groups, {RegexMatch::npos, RegexMatch::npos});
    for (std::size_t i = 0; i < groups && i < static_cast<std::size_t>(rc); ++i) {
        if (ovector[2 * i] != PCRE2_UNSET) {
            spans[i] = {ovector[2 * i], ovector[2 * i + 1]};
        }
    }
    return true;
}

}  // namespace

std::u16string_view Regex::prepareSubject(std::u16string_view text, std::u16string& storage) const {
    if (!flags_.unicode) {
        return text;
    }
    // A lone surrogate becomes U+FFFD: the text keeps its length, so every offset stays valid.
    bool valid = true;
    for (std::size_t i = 0; i < text.size() && valid; ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            valid = false;
        }
    }
    if (valid) {
        return text;
    }
    storage.assign(text);
    for (std::size_t i = 0; i < storage.size(); ++i) {
        if (isHighSurrogate(storage[i]) && i + 1 < storage.size() && isLowSurrogate(storage[i + 1])) {
            ++i;
        } else if (isHighSurrogate(storage[i]) || isLowSurrogate(storage[i])) {
            storage[i] = u'\uFFFD';
        }
    }
    return storage;
}

std::uint32_t Regex::matchOptions() const {
    return flags_.unicode ? PCRE2_NO_UTF_CHECK : 0;
}

std::size_t Regex::nextStart(std::u16string_view text, std::size_t matchStart, std::size_t matchEnd) const {
    if (matchEnd > matchStart) {
        return matchEnd;
    }
    if (flags_.unicode && matchEnd + 1 < text.size() && isHighSurrogate(text[matchEnd]) &&
        isLowSurrogate(text[matchEnd + 1])) {
        return matchEnd + 2;
    }
    return matchEnd + 1;
}

bool Regex::search(std::u16string_view text, std::size_t from,
                   std::vector<std::pair<std::size_t, std::size_t>>& spans) const {
    std::u16string storage;
    const std::u16string_view subject = prepareSubject(text, storage);
    const MatchDataPtr data = compiled_->newMatchData();
    return runMatch(compiled_->code.get(), compiled_->matchContext.get(), data.get(), subject, from,
                    captureCount() + 1, spans, matchOptions());
}

bool Regex::matches(std::u16string_view text) const {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    return search(text, 0, spans);
}

bool Regex::matches(std::string_view text) const {
    return matches(std::u16string_view(toUtf16(text)));
}

std::optional<RegexMatch> Regex::firstMatch(std::u16string_view text, std::size_t from) const {
    if (from > text.size()) {
        return std::nullopt;
    }
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    if (!search(text, from, spans)) {
        return std::nullopt;
    }
    return RegexMatch(text, std::move(spans));
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
    return firstMatch(std::u16string_view(toUtf16(text)));
}

std::vector<RegexMatch> Regex::findAll(std::u16string_view text) const {
    std::vector<RegexMatch> found;
    const MatchDataPtr data = compiled_->newMatchData();
    const std::size_t groups = captureCount() + 1;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::u16string storage;
    const std::u16string_view subject = prepareSubject(text, storage);
    std::size_t from = 0;
    while (from <= text.size() && runMatch(compiled_->code.get(), compiled_->matchContext.get(), data.get(), subject,
                                           from, groups, spans, matchOptions())) {
        from = nextStart(text, spans[0].first, spans[0].second);
        found.emplace_back(text, spans);
    }
    return found;
}

std::vector<RegexMatch> Regex::findAll(std::string_view text) const {
    return findAll(std::u16string_view(toUtf16(text)));
}

std::u16string Regex::replaceAll(std::u16string_view text, const Replacer16& replacement) const {
    std::u16string out;
    std::size_t copied = 0;
    // Collect first so that a limit hit leaves nothing half replaced.
    for (const RegexMatch& match : findAll(text)) {
        out.append(text.substr(copied, match.start() - copied));
        out += replacement(match);
        copied = match.end();
    }
    out.append(text.substr(copied));
    return out;
}

std::string Regex::replaceAll(std::string_view text, const Replacer& replacement) const {
    return toUtf8(replaceAll(std::u16string_view(toUtf16(text)),
                             [&replacement](const RegexMatch& match) { return toUtf16(replacement(match)); }));
}

}  // namespace quorvel::regex
