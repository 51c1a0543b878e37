#include "shared/errors/error_text.h"

#include <array>
#include <string>

#include "core/logging/white_space.h"
#include "l10n/app_localizations.h"
#include "regex/regex.h"
#include "regex/utf16.h"
#include "shared/localization/ui_text_translations.h"

namespace quorvel {

namespace {

using regex::Regex;
using regex::RegexFlags;

std::u16string_view trimmed16(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isUnicodeWhiteSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isUnicodeWhiteSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Removes one leading match of `pattern` (anchored with ^).
std::u16string_view stripLeading(const Regex& pattern, std::u16string_view text) {
    const auto match = pattern.firstMatch(text);
    if (!match || match->start() != 0) {
        return text;
    }
    return text.substr(match->end());
}

const Regex& backendCodePrefix() {
    static const Regex pattern(R"(^\[[a-z_]+/[a-z-]+\]\s*)");
    return pattern;
}

const Regex& typeNamePrefix() {
    static const Regex pattern(R"(^_?[A-Za-z]*?(Exception|Error)\b(\s*\([^)]*\))?:\s*)");
    return pattern;
}

const Regex& runtimePrefix() {
    static const Regex pattern(
        R"(^(Bad state|Invalid argument\(s\)|Invalid argument|Unsupported operation|Concurrent modification during iteration):\s*)");
    return pattern;
}

const Regex& upperCaseCode() {
    static const Regex pattern(R"(^[A-Z][A-Z0-9_]*$)");
    return pattern;
}

const Regex& lowerCaseCode() {
    static const Regex pattern(R"(^[a-z][a-z0-9]*([-_][a-z0-9]+)+$)");
    return pattern;
}

// A source reference as stack frames print it: a package URI, or a source file with a line.
const Regex& sourceReference() {
    static const Regex pattern(R"(package:|[\w.-]\.(?:cpp|cc|cxx|c|hpp|hh|h|mm|dart):\d+)");
    return pattern;
}

const Regex& sentenceLetter() {
    static const Regex pattern(R"([\p{Ll}\p{Lo}])", RegexFlags{.unicode = true});
    return pattern;
}

// How the runtime describes an object that has no text of its own: the standard library's
// exceptions name their type ("std::bad_alloc"); the "Instance of" form is kept for texts
// that travelled from the backend's client libraries.
constexpr std::array<std::u16string_view, 2> kDefaultDescriptionPrefixes = {u"std::", u"Instance of "};

// How the backend SDK says that it was never set up.
constexpr std::array<std::string_view, 3> kUninitialisedBackendMarkers = {"No Firebase App", "initializeApp",
                                                                          "firebase::App::Create"};

bool safeMatches(const Regex& pattern, std::u16string_view text) {
    try {
        return pattern.matches(text);
    } catch (const regex::RegexLimitError&) {
        return false;
    }
}

}  // namespace

std::string errorTextOf(const std::exception& error) { return error.what(); }

std::string errorTextOf(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        return text == nullptr ? std::string() : std::string(text);
    } catch (...) {
        return {};
    }
}

std::string trimText(std::string_view text) {
    const std::u16string wide = regex::toUtf16(text);
    return regex::toUtf8(trimmed16(wide));
}

std::string cleanErrorText(std::string_view text) {
    const std::u16string wide = regex::toUtf16(text);
    std::u16string_view rest = trimmed16(wide);
    try {
        rest = stripLeading(backendCodePrefix(), rest);
        rest = stripLeading(typeNamePrefix(), rest);
        rest = stripLeading(runtimePrefix(), rest);
    } catch (const regex::RegexLimitError&) {
        // Keep what was stripped so far.
    }
    const std::size_t lineEnd = rest.find(u'\n');
    std::u16string_view line = trimmed16(rest.substr(0, lineEnd));
    if (line.empty()) {
        line = rest;
    }
    return regex::toUtf8(trimmed16(line));
}

bool isMachineText(std::string_view text) {
    const std::u16string wide = regex::toUtf16(text);
    if (wide.size() < kErrorTextMinLength) {
        return true;
    }
    if (safeMatches(upperCaseCode(), wide) || safeMatches(lowerCaseCode(), wide)) {
        return true;
    }
    if (wide.front() == u'#' || safeMatches(sourceReference(), wide)) {
        return true;
    }
    for (const auto prefix : kDefaultDescriptionPrefixes) {
        if (wide.starts_with(prefix)) {
            return true;
        }
    }
    return !safeMatches(sentenceLetter(), wide);
}

bool namesUninitialisedBackend(std::string_view text) {
    for (const auto marker : kUninitialisedBackendMarkers) {
        if (text.find(marker) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

std::string clipErrorText(std::string_view text) {
    const std::u16string wide = regex::toUtf16(text);
    if (wide.size() <= kErrorTextMaxLength) {
        return std::string(text);
    }
    const std::size_t blank = std::u16string_view(wide).substr(0, kErrorTextClipIndex + 1).rfind(u' ');
    std::u16string_view kept;
    if (blank != std::u16string_view::npos && blank > kErrorTextMinBlankIndex) {
        kept = std::u16string_view(wide).substr(0, blank);
    } else {
        kept = regex::truncateUtf16(wide, kErrorTextClipIndex);
    }
    return regex::toUtf8(kept) + "…";
}

std::string localizeErrorText(std::string_view text, const AppLocalizations& l10n) {
    if (l10n.localeName() == "en") {
        return std::string(text);
    }
    return UiTextTranslations::translate(text, l10n.localeName());
}

}  // namespace quorvel
