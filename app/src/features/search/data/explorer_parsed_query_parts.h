#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The explorer's file search query types. They share nothing with the library search's query
// types but some names, hence their own namespace.
namespace quorvel::explorer {

// Mixes `value` into `seed` (order-sensitive).
inline std::size_t hashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U));
}

enum class SearchSort { relevance, newest, oldest, largest, smallest, name };
std::string_view searchSortName(SearchSort order);

// The one regular expression of a query: compared by its pattern and its four flags.
struct SearchRegex {
    std::string pattern;
    bool caseSensitive = false;
    bool multiLine = false;
    bool dotAll = false;
    bool unicode = false;

    // The flags in the query syntax, among "c", "m", "s", "u" in that order.
    std::string flagLetters() const;
    friend bool operator==(const SearchRegex&, const SearchRegex&) = default;
};

// Bytes; either edge may be open.
struct SizeRange {
    std::optional<std::int64_t> minBytes;
    std::optional<std::int64_t> maxBytes;
    friend bool operator==(const SizeRange&, const SizeRange&) = default;
};

// Milliseconds since the epoch (UTC); either edge may be open.
struct DateRange {
    std::optional<std::int64_t> fromMs;
    std::optional<std::int64_t> toMs;
    friend bool operator==(const DateRange&, const DateRange&) = default;
};

inline constexpr int kDefaultSearchResultLimit = 500;

// The structured explorer query the file index runs. Lists keep their order; the sets compare
// regardless of order.
struct SearchQuery {
    std::vector<std::string> terms;
    std::vector<std::string> excluded;
    std::vector<std::string> phrases;
    std::optional<SearchRegex> regex;
    std::set<std::string> kinds;
    std::set<std::string> extensions;
    std::set<std::string> notKinds;
    std::set<std::string> notExtensions;
    std::set<std::string> volumes;
    std::optional<SizeRange> size;
    std::optional<DateRange> modified;
    std::optional<DateRange> created;
    std::optional<std::string> under;
    // Off: file names only.
    bool content = true;
    bool hidden = false;
    SearchSort sort = SearchSort::relevance;
    int limit = kDefaultSearchResultLimit;

    // Nothing to look for and no filter (the sort and switches do not count).
    bool isEmpty() const;
    std::size_t hash() const;
    // "SearchQuery(" + its non-empty parts joined by ", " + ")".
    std::string toString() const;
    friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

enum class QueryChipKind { term, phrase, exclusion, regex, kind, extension, volume, folderScope, content, hidden, sort, date, size };

// One recognised term or filter of a query line, with its text in the query syntax.
class QueryChip {
public:
    QueryChip(QueryChipKind type, std::string text) : kind_(type), token_(std::move(text)) {}

    static QueryChip term(std::string_view word, bool literal = false);
    static QueryChip phrase(std::string_view text);
    static QueryChip exclusion(std::string_view value);
    static QueryChip regex(const SearchRegex& expression);
    static QueryChip kind(std::string_view value, bool negated = false);
    static QueryChip extension(std::string_view value, bool negated = false);
    static QueryChip volume(std::string_view value);
    static QueryChip folderScope(std::string_view value);
    static QueryChip content(bool on);
    static QueryChip hidden(bool on);
    static QueryChip sort(SearchSort order);

    QueryChipKind chipKind() const { return kind_; }
    const std::string& token() const { return token_; }
    std::size_t hash() const;
    // "QueryChip(" + token + ")"
    std::string toString() const;
    friend bool operator==(const QueryChip&, const QueryChip&) = default;

private:
    QueryChipKind kind_;
    std::string token_;
};

// The chips' tokens in order, joined with one space; "" for no chips.
std::string composeQuery(std::span<const QueryChip> chips);

enum class QueryIssueCode {
    emptyRegex,
    unclosedRegex,
    invalidRegex,
    oneRegex,
    unknownRegexFlag,
    oneFolderScope,
    nothingToSearch,
    emptyValue,
    cannotExclude,
    needsYesOrNo,
    unknownSort,
    unknownKind,
    notAnExtension,
    notADate,
    dateNoEdge,
    notASize,
    sizeNeedsUnit,
    orIgnored,
    sizeUnsatisfiable,
    dateUnsatisfiable,
};

// What an exclusion cannot apply to.
enum class ExclusionTarget { regex, size, folder, drive, date };
// Which switch wanted yes or no.
enum class YesNoSwitch { hidden, content };

// One thing the parser found wrong or doubtful. Only regular-expression faults block a search.
class QueryIssue {
public:
    QueryIssue(std::string culprit, std::string text, bool blocks, QueryIssueCode issueCode)
        : token_(std::move(culprit)), message_(std::move(text)), blocking_(blocks), code_(issueCode) {}

    static QueryIssue emptyRegex(std::string token);
    static QueryIssue unclosedRegex(std::string token);
    static QueryIssue invalidRegex(std::string token, std::string_view engineMessage);
    static QueryIssue oneRegex(std::string token);
    static QueryIssue unknownRegexFlag(std::string token, std::string_view flag);
    static QueryIssue oneFolderScope(std::string token);
    static QueryIssue nothingToSearch(std::string token);
    static QueryIssue emptyValue(std::string token, std::string_view key);
    static QueryIssue cannotExclude(std::string token, ExclusionTarget target);
    static QueryIssue needsYesOrNo(std::string token, YesNoSwitch which);
    static QueryIssue unknownSort(std::string token, std::string_view value);
    static QueryIssue unknownKind(std::string token, std::string_view value);
    static QueryIssue notAnExtension(std::string token, std::string_view value);
    static QueryIssue notADate(std::string token, std::string_view value);
    static QueryIssue dateNoEdge(std::string token);
    static QueryIssue notASize(std::string token, std::string_view value);
    static QueryIssue sizeNeedsUnit(std::string token);
    // The three issues added after the whole line was read.
    static QueryIssue orIgnored();
    static QueryIssue sizeUnsatisfiable();
    static QueryIssue dateUnsatisfiable();

    const std::string& token() const { return token_; }
    const std::string& message() const { return message_; }
    bool blocking() const { return blocking_; }
    QueryIssueCode code() const { return code_; }
    std::size_t hash() const;
    // "QueryIssue(" + token + ": " + message + ")"
    std::string toString() const;
    friend bool operator==(const QueryIssue&, const QueryIssue&) = default;

private:
    std::string token_;
    std::string message_;
    bool blocking_;
    QueryIssueCode code_;
};

}  // namespace quorvel::explorer
