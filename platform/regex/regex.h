#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::regex {

// Backtracking budget of one search. PCRE2's own default is ten times higher; a legitimate
// pattern over a log line or document paragraph stays far below this, while a catastrophic
// one such as (a+)+$ reaches it within milliseconds instead of running for minutes.
inline constexpr std::uint32_t kMatchLimit = 1'000'000;
// Nesting of backtracking frames (roughly: iterations of a repeated group on one path).
inline constexpr std::uint32_t kDepthLimit = 100'000;
// Heap the matcher may use for its frames, in KiB.
inline constexpr std::uint32_t kHeapLimitKib = 64 * 1024;

struct RegexFlags {
    bool caseInsensitive = false;
    // ECMAScript's u flag: the pattern and subject are read as code points (surrogate
    // pairs are one character) and \p{...} is available. Off: every UTF-16 code unit is
    // one character, as in ECMAScript without the u flag.
    bool unicode = false;
    // ^ and $ also match at line ends (\n, \r, \r\n; unlike ECMAScript not at U+2028/U+2029).
    bool multiline = false;
    // . also matches line terminators.
    bool dotAll = false;
};

// A pattern that does not compile; what() carries PCRE2's message and the offset.
class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A search gave up on its match, depth or heap limit. The search has no result: callers
// that must not fail (scrubbing, redaction) keep their text unchanged for that step.
class RegexLimitError : public RegexError {
public:
    using RegexError::RegexError;
};

// One match. Group 0 is the whole match; offsets are UTF-16 code units into the subject.
class RegexMatch {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    RegexMatch(std::u16string_view subject, std::vector<std::pair<std::size_t, std::size_t>> spans);

    // Number of groups including group 0.
    std::size_t groupCount() const { return spans_.size(); }
    // Whether group `index` took part in the match (ECMAScript: not undefined).
    bool hasGroup(std::size_t index) const;
    // Group text; empty for a group that did not take part or does not exist.
    std::u16string group16(std::size_t index = 0) const;
    std::string group(std::size_t index = 0) const;
    // npos for a group that did not take part.
    std::size_t start(std::size_t index = 0) const;
    std::size_t end(std::size_t index = 0) const;

private:
    std::vector<std::u16string> texts_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
};

// A compiled pattern in ECMAScript syntax over UTF-16 text, backed by PCRE2 (16-bit).
//
// ECMAScript meanings that PCRE2 spells differently are rewritten before compiling:
// \d \w \b are ASCII-only, \s is ECMAScript white space and line terminators (including
// U+00A0, U+2028, U+FEFF...), . excludes \n \r U+2028 U+2029, $ matches only at the very
// end, [^] is any character, backreferences to unset groups match the empty string,
// \uXXXX and (in unicode mode) \u{X...} are code points. Case-insensitive matching folds
// beyond ASCII (é matches É) in both modes; unlike ECMAScript without the u flag it also
// folds U+017F to s and U+212A to k. Lookbehind must have a fixed length per alternative.
//
// Compiled once, then safe to use from several threads at the same time.
class Regex {
public:
    using Replacer16 = std::function<std::u16string(const RegexMatch&)>;
    using Replacer = std::function<std::string(const RegexMatch&)>;

    // The pattern is UTF-8. Throws RegexError when it does not compile.
    explicit Regex(std::string_view pattern, RegexFlags flags = {});
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    const std::string& pattern() const { return pattern_; }
    const RegexFlags& flags() const { return flags_; }
    // Capture groups, not counting group 0.
    std::size_t captureCount() const;
    // Number of the named group, if the pattern has one of that name.
    std::optional<std::size_t> groupIndex(std::string_view name) const;

    // All searches below throw RegexLimitError when a limit is hit.

    // Whether the pattern matches anywhere in the text (ECMAScript's RegExp.test).
    bool matches(std::u16string_view text) const;
    bool matches(std::string_view text) const;

    // The first match starting at or after `from` (UTF-16 offset); lookbehind sees the
    // text before `from`.
    std::optional<RegexMatch> firstMatch(std::u16string_view text, std::size_t from = 0) const;
    std::optional<RegexMatch> firstMatch(std::string_view text) const;

    // Every match, left to right, as a global ECMAScript search: after an empty match the
    // search goes on one character further.
    std::vector<RegexMatch> findAll(std::u16string_view text) const;
    std::vector<RegexMatch> findAll(std::string_view text) const;

    // Text with every match replaced by what the callback returns for it.
    std::u16string replaceAll(std::u16string_view text, const Replacer16& replacement) const;
    std::string replaceAll(std::string_view text, const Replacer& replacement) const;

private:
    struct Compiled;

    // Runs one search; false when there is no match.
    bool search(std::u16string_view text, std::size_t from, std::vector<std::pair<std::size_t, std::size_t>>& spans) const;
    // The subject as PCRE2 may read it without checking: valid UTF-16 in Unicode mode.
    std::u16string_view prepareSubject(std::u16string_view text, std::u16string& storage) const;
    std::uint32_t matchOptions() const;
    std::size_t nextStart(std::u16string_view text, std::size_t matchStart, std::size_t matchEnd) const;

    std::string pattern_;
    RegexFlags flags_;
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace quorvel::regex
