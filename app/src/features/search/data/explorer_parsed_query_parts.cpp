#include "features/search/data/explorer_parsed_query_parts.h"

#include <utility>

namespace quorvel::explorer {

namespace {

std::size_t hashText(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

template <class Container>
std::size_t hashTexts(std::size_t seed, const Container& texts) {
    seed = hashCombine(seed, texts.size());
    for (const auto& text : texts) {
        seed = hashCombine(seed, hashText(text));
    }
    return seed;
}

std::size_t hashOptional(std::size_t seed, const std::optional<std::int64_t>& value) {
    return hashCombine(hashCombine(seed, value.has_value() ? 1U : 0U),
                       std::hash<std::int64_t>{}(value.value_or(0)));
}

template <class Container>
std::string listText(const Container& items, char open, char close) {
    std::string text(1, open);
    bool first = true;
    for (const auto& item : items) {
        if (!first) {
            text += ", ";
        }
        first = false;
        text += item;
    }
    text += close;
    return text;
}

std::string edgeText(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

QueryIssue advisoryIssue(std::string token, std::string message, QueryIssueCode code) {
    return QueryIssue(std::move(token), std::move(message), false, code);
}

QueryIssue blockingIssue(std::string token, std::string message, QueryIssueCode code) {
    return QueryIssue(std::move(token), std::move(message), true, code);
}

}  // namespace

std::string_view searchSortName(SearchSort order) {
    switch (order) {
    case SearchSort::relevance:
        return "relevance";
    case SearchSort::newest:
        return "newest";
    case SearchSort::oldest:
        return "oldest";
    case SearchSort::largest:
        return "largest";
    case SearchSort::smallest:
        return "smallest";
    case SearchSort::name:
        return "name";
    }
    return "relevance";
}

std::string SearchRegex::flagLetters() const {
    std::string letters;
    if (caseSensitive) {
        letters += 'c';
    }
    if (multiLine) {
        letters += 'm';
    }
    if (dotAll) {
        letters += 's';
    }
    if (unicode) {
        letters += 'u';
    }
    return letters;
}

bool SearchQuery::isEmpty() const {
    return terms.empty() && excluded.empty() && phrases.empty() && !regex && kinds.empty() && extensions.empty() &&
           notKinds.empty() && notExtensions.empty() && volumes.empty() && !size && !modified && !created && !under;
}

std::size_t SearchQuery::hash() const {
    std::size_t seed = 0;
    seed = hashTexts(seed, terms);
    seed = hashTexts(seed, excluded);
    seed = hashTexts(seed, phrases);
    seed = hashCombine(seed, regex.has_value() ? 1U : 0U);
    if (regex) {
        seed = hashCombine(seed, hashText(regex->pattern));
        seed = hashCombine(seed, hashText(regex->flagLetters()));
    }
    // std::set iterates in sorted order, so equal sets hash alike.
    for (const auto* set : {&kinds, &extensions, &notKinds, &notExtensions, &volumes}) {
        seed = hashTexts(seed, *set);
    }
    const SizeRange sizes = size.value_or(SizeRange{});
    seed = hashOptional(hashOptional(hashCombine(seed, size.has_value() ? 1U : 0U), sizes.minBytes), sizes.maxBytes);
    for (const auto* dates : {&modified, &created}) {
        const DateRange range = dates->value_or(DateRange{});
        seed = hashOptional(hashOptional(hashCombine(seed, dates->has_value() ? 1U : 0U), range.fromMs), range.toMs);
    }
    seed = hashCombine(seed, under ? hashText(*under) : 0U);
    seed = hashCombine(seed, under.has_value() ? 1U : 0U);
    seed = hashCombine(seed, static_cast<std::size_t>(content) | (static_cast<std::size_t>(hidden) << 1U));
    seed = hashCombine(seed, static_cast<std::size_t>(sort));
    return hashCombine(seed, std::hash<int>{}(limit));
}

std::string SearchQuery::toString() const {
    std::vector<std::string> parts;
    if (!terms.empty()) {
        parts.push_back("terms: " + listText(terms, '[', ']'));
    }
    if (!excluded.empty()) {
        parts.push_back("exclude: " + listText(excluded, '[', ']'));
    }
    if (!phrases.empty()) {
        parts.push_back("phrases: " + listText(phrases, '[', ']'));
    }
    if (regex) {
        parts.push_back("regex: /" + regex->pattern + "/" + regex->flagLetters());
    }
    const std::pair<const char*, const std::set<std::string>*> sets[] = {
        {"kinds: ", &kinds}, {"ext: ", &extensions}, {"notKinds: ", &notKinds}, {"notExt: ", &notExtensions}};
    for (const auto& [label, set] : sets) {
        if (!set->empty()) {
            parts.push_back(label + listText(*set, '{', '}'));
        }
    }
    if (size) {
        parts.push_back("size: " + edgeText(size->minBytes) + ".." + edgeText(size->maxBytes));
    }
    if (modified) {
        parts.push_back("modified: " + edgeText(modified->fromMs) + ".." + edgeText(modified->toMs));
    }
    if (created) {
        parts.push_back("created: " + edgeText(created->fromMs) + ".." + edgeText(created->toMs));
    }
    if (!volumes.empty()) {
        parts.push_back("volumes: " + listText(volumes, '{', '}'));
    }
    if (under) {
        parts.push_back("under: " + *under);
    }
    if (!content) {
        parts.emplace_back("names only");
    }
    if (hidden) {
        parts.emplace_back("hidden");
    }
    if (sort != SearchSort::relevance) {
        parts.push_back("sort: " + std::string(searchSortName(sort)));
    }
    std::string text = "SearchQuery(";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : ", ") + parts[i];
    }
    return text + ")";
}

QueryChip QueryChip::term(std::string_view word, bool literal) {
    return {QueryChipKind::term, (literal ? "+" : "") + std::string(word)};
}

QueryChip QueryChip::phrase(std::string_view text) {
    return {QueryChipKind::phrase, quoted(text)};
}

QueryChip QueryChip::exclusion(std::string_view value) {
    return {QueryChipKind::exclusion, "-" + std::string(value)};
}

QueryChip QueryChip::regex(const SearchRegex& expression) {
    return {QueryChipKind::regex, "re:/" + expression.pattern + "/" + expression.flagLetters()};
}

QueryChip QueryChip::kind(std::string_view value, bool negated) {
    return {QueryChipKind::kind, (negated ? "-kind:" : "kind:") + std::string(value)};
}

QueryChip QueryChip::extension(std::string_view value, bool negated) {
    return {QueryChipKind::extension, (negated ? "-ext:" : "ext:") + std::string(value)};
}

QueryChip QueryChip::volume(std::string_view value) {
    return {QueryChipKind::volume, "in:" + std::string(value)};
}

QueryChip QueryChip::folderScope(std::string_view value) {
    return {QueryChipKind::folderScope, "under:" + std::string(value)};
}

QueryChip QueryChip::content(bool on) {
    return {QueryChipKind::content, on ? "content:yes" : "content:no"};
}

QueryChip QueryChip::hidden(bool on) {
    return {QueryChipKind::hidden, on ? "hidden:yes" : "hidden:no"};
}

QueryChip QueryChip::sort(SearchSort order) {
    return {QueryChipKind::sort, "sort:" + std::string(searchSortName(order))};
}

std::size_t QueryChip::hash() const {
    return hashCombine(static_cast<std::size_t>(kind_), hashText(token_));
}

std::string QueryChip::toString() const {
    return "QueryChip(" + token_ + ")";
}

std::string composeQuery(std::span<const QueryChip> chips) {
    std::string text;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += chips[i].token();
    }
    return text;
}

QueryIssue QueryIssue::emptyRegex(std::string token) {
    return blockingIssue(std::move(token), "The regular expression is empty.", QueryIssueCode::emptyRegex);
}

QueryIssue QueryIssue::unclosedRegex(std::string token) {
    return blockingIssue(std::move(token), "The regular expression is missing its closing /.", QueryIssueCode::unclosedRegex);
}

QueryIssue QueryIssue::invalidRegex(std::string token, std::string_view engineMessage) {
    return blockingIssue(std::move(token), "Not a valid regular expression: " + std::string(engineMessage),
                    QueryIssueCode::invalidRegex);
}

QueryIssue QueryIssue::oneRegex(std::string token) {
    return advisoryIssue(std::move(token), "Only one regular expression is used: the last one.", QueryIssueCode::oneRegex);
}

QueryIssue QueryIssue::unknownRegexFlag(std::string token, std::string_view flag) {
    return advisoryIssue(std::move(token), "Unknown regex flag " + quoted(flag) + " was ignored.",
                    QueryIssueCode::unknownRegexFlag);
}

QueryIssue QueryIssue::oneFolderScope(std::string token) {
    return advisoryIssue(std::move(token), "Only one folder scope is used: the last one.", QueryIssueCode::oneFolderScope);
}

QueryIssue QueryIssue::nothingToSearch(std::string token) {
    std::string message = "Nothing to search for in " + quoted(token) + ".";
    return advisoryIssue(std::move(token), std::move(message), QueryIssueCode::nothingToSearch);
}

QueryIssue QueryIssue::emptyValue(std::string token, std::string_view key) {
    return advisoryIssue(std::move(token), "Nothing after " + quoted(std::string(key) + ":") + ".",
                    QueryIssueCode::emptyValue);
}

QueryIssue QueryIssue::cannotExclude(std::string token, ExclusionTarget target) {
    const char* message = "Excluding a date is not supported.";
    switch (target) {
    case ExclusionTarget::regex:
        message = "Excluding by regular expression is not supported.";
        break;
    case ExclusionTarget::size:
        message = "Use size:< or size:> instead of excluding a size.";
        break;
    case ExclusionTarget::folder:
        message = "Excluding a folder is not supported.";
        break;
    case ExclusionTarget::drive:
        message = "Excluding a drive is not supported.";
        break;
    case ExclusionTarget::date:
        break;
    }
    return advisoryIssue(std::move(token), message, QueryIssueCode::cannotExclude);
}

QueryIssue QueryIssue::needsYesOrNo(std::string token, YesNoSwitch which) {
    return advisoryIssue(std::move(token),
                    which == YesNoSwitch::hidden ? "Use hidden:yes or hidden:no." : "Use content:yes or content:no.",
                    QueryIssueCode::needsYesOrNo);
}

QueryIssue QueryIssue::unknownSort(std::string token, std::string_view value) {
    return advisoryIssue(std::move(token), "Unknown sort " + quoted(value) + ".", QueryIssueCode::unknownSort);
}

QueryIssue QueryIssue::unknownKind(std::string token, std::string_view value) {
    return advisoryIssue(std::move(token), "Unknown type " + quoted(value) + ".", QueryIssueCode::unknownKind);
}

QueryIssue QueryIssue::notAnExtension(std::string token, std::string_view value) {
    return advisoryIssue(std::move(token), "Not an extension: " + quoted(value) + ".", QueryIssueCode::notAnExtension);
}

QueryIssue QueryIssue::notADate(std::string token, std::string_view value) {
    return advisoryIssue(std::move(token), "Not a date: " + quoted(value) + ".", QueryIssueCode::notADate);
}

QueryIssue QueryIssue::dateNoEdge(std::string token) {
    return advisoryIssue(std::move(token), "That date has no edge to compare with.", QueryIssueCode::dateNoEdge);
}

QueryIssue QueryIssue::notASize(std::string token, std::string_view value) {
    return advisoryIssue(std::move(token), "Not a size: " + quoted(value) + ". Try size:>30mb.", QueryIssueCode::notASize);
}

QueryIssue QueryIssue::sizeNeedsUnit(std::string token) {
    return advisoryIssue(std::move(token), "Add a unit to the size, e.g. 30 MB.", QueryIssueCode::sizeNeedsUnit);
}

QueryIssue QueryIssue::orIgnored() {
    return advisoryIssue("or", "All words must match; \"or\" between words is ignored.", QueryIssueCode::orIgnored);
}

QueryIssue QueryIssue::sizeUnsatisfiable() {
    return advisoryIssue("size", "No file can meet both size limits.", QueryIssueCode::sizeUnsatisfiable);
}

QueryIssue QueryIssue::dateUnsatisfiable() {
    return advisoryIssue("date", "No file can meet both date limits.", QueryIssueCode::dateUnsatisfiable);
}

std::size_t QueryIssue::hash() const {
    std::size_t seed = hashText(token_);
    seed = hashCombine(seed, hashText(message_));
    seed = hashCombine(seed, blocking_ ? 1U : 0U);
    return hashCombine(seed, static_cast<std::size_t>(code_));
}

std::string QueryIssue::toString() const {
    return "QueryIssue(" + token_ + ": " + message_ + ")";
}

}  // namespace quorvel::explorer
