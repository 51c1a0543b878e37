#include "features/documents/domain/document_title_rules.h"

#include "regex/utf16.h"
#include "shared/utils/text_trim.h"
#include "text/ascii_case.h"
#include "text/uri_encoding.h"
#include "text/white_space.h"

namespace quorvel::documents {

namespace {

bool isControl(char16_t unit) { return unit <= 0x1F || unit == 0x7F; }

// Control characters to blanks, every white space run to one blank, ends trimmed.
std::string collapseWhiteSpace(std::string_view title) {
    const std::u16string units = regex::toUtf16(title);
    std::u16string out;
    out.reserve(units.size());
    bool inRun = false;
    for (const char16_t unit : units) {
        // Every white space character lies in the BMP, so units suffice.
        if (isControl(unit) || text::isEcmaWhiteSpace(unit)) {
            inRun = true;
            continue;
        }
        if (inRun && !out.empty()) {
            out += u' ';
        }
        inRun = false;
        out += unit;
    }
    return std::string(trimWhiteSpace(regex::toUtf8(out)));
}

bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text::asciiLower(text.substr(text.size() - suffix.size())) == suffix;
}

// "scheme:" followed by the rest, when the text begins with a URI scheme.
std::optional<std::string_view> afterScheme(std::string_view text) {
    if (text.empty() || !((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'))) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            return text.substr(i + 1);
        }
        const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '+' || c == '-' || c == '.';
        if (!schemeChar) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The last path segment of a URI with a scheme, percent-decoded; nothing when there is no scheme
// or no path segment.
std::optional<std::string> lastUriPathSegment(std::string_view text) {
    auto rest = afterScheme(text);
    if (!rest) {
        return std::nullopt;
    }
    std::string_view path = *rest;
    path = path.substr(0, path.find_first_of("?#"));
    if (path.starts_with("//")) {
        const std::size_t pathStart = path.find('/', 2);
        path = pathStart == std::string_view::npos ? std::string_view() : path.substr(pathStart);
    }
    if (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    if (path.empty()) {
        return std::nullopt;
    }
    const std::size_t slash = path.rfind('/');
    return text::percentDecodeLenient(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool isShortAlphanumeric(std::string_view extension) {
    if (extension.empty() || extension.size() > 5) {
        return false;
    }
    for (const char c : extension) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

NormalizedTitle DocumentTitleRules::normalize(std::string_view title, std::optional<std::string_view> extension) {
    std::string normalized = collapseWhiteSpace(title);
    if (extension) {
        std::string wanted(trimWhiteSpace(*extension));
        if (const std::size_t dot = wanted.find('.'); dot != std::string::npos) {
            wanted.erase(dot, 1);
        }
        wanted = text::asciiLower(wanted);
        if (!wanted.empty() && endsWithIgnoringAsciiCase(normalized, "." + wanted)) {
            normalized.resize(normalized.size() - wanted.size() - 1);
            normalized = std::string(trimWhiteSpace(normalized));
        }
    }
    if (normalized.empty()) {
        return {DocumentRenameFailureKind::empty, std::nullopt};
    }
    if (normalized.find_first_of("/\\") != std::string::npos) {
        return {DocumentRenameFailureKind::invalidCharacters, std::nullopt};
    }
    if (regex::utf16Length(normalized) > kMaxTitleLength) {
        return {DocumentRenameFailureKind::tooLong, std::nullopt};
    }
    return {std::nullopt, std::move(normalized)};
}

std::optional<std::string> DocumentTitleRules::extensionOf(std::optional<std::string_view> value) {
    if (!value) {
        return std::nullopt;
    }
    std::string text(trimWhiteSpace(*value));
    if (text.empty()) {
        return std::nullopt;
    }
    if (auto segment = lastUriPathSegment(text)) {
        text = std::move(*segment);
    }
    if (const std::size_t slash = text.find_last_of("/\\"); slash != std::string::npos) {
        text.erase(0, slash + 1);
    }
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        return std::nullopt;
    }
    std::string extension = text::asciiLower(std::string_view(text).substr(dot + 1));
    if (!isShortAlphanumeric(extension)) {
        return std::nullopt;
    }
    return extension;
}

}  // namespace quorvel::documents
