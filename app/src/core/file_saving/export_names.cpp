#include "core/file_saving/export_names.h"

#include <algorithm>

#include "regex/utf16.h"
#include "shared/utils/text_trim.h"
#include "text/ascii_case.h"
#include "text/uri_encoding.h"
#include "text/white_space.h"

namespace quorvel::file_saving {

namespace {

bool isKnownExtension(std::string_view extension) {
    return std::find(kKnownExportExtensions.begin(), kKnownExportExtensions.end(), extension) !=
           kKnownExportExtensions.end();
}

// The known extension after the last dot of `name`; a dot that starts the name does not count.
std::optional<std::string> knownExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    std::string extension = text::asciiLower(name.substr(dot + 1));
    if (!isKnownExtension(extension)) {
        return std::nullopt;
    }
    return extension;
}

bool isSchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

// The path of a URL (after its scheme and authority, without query and fragment), or the text
// itself, without query and fragment, when it has no scheme.
std::string_view urlPath(std::string_view url) {
    url = url.substr(0, url.find('#'));
    url = url.substr(0, url.find('?'));
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return url;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        if (!isSchemeCharacter(url[i], i == 0)) {
            return url;
        }
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        return slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    return rest;
}

bool isStemCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

bool isReservedNameCharacter(char16_t c) {
    return c < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '/' || c == '\\' || c == '|' ||
           c == '?' || c == '*';
}

std::u16string_view trimUnits(std::u16string_view text) {
    while (!text.empty() && text::isUnicodeWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && text::isUnicodeWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isEdgeJunk(char16_t c) { return c == '.' || c == '_' || c == ' '; }

bool isAsciiAlphanumeric(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The length of a trailing ".ext" of 1 to 10 ASCII letters or digits, dot included; 0 for none.
std::size_t trailingExtensionLength(std::u16string_view name) {
    std::size_t letters = 0;
    while (letters < name.size() && isAsciiAlphanumeric(name[name.size() - 1 - letters])) {
        ++letters;
    }
    if (letters == 0 || letters > 10 || letters == name.size() || name[name.size() - 1 - letters] != '.') {
        return 0;
    }
    return letters + 1;
}

}  // namespace

std::optional<std::string> exportExtensionForMimeType(std::string_view mimeType) {
    const std::string mime = text::asciiLower(trimWhiteSpace(mimeType));
    const auto contains = [&mime](std::string_view part) { return mime.find(part) != std::string::npos; };
    if (mime == "application/pdf") {
        return "pdf";
    }
    if (mime == "application/msword") {
        return "doc";
    }
    if (contains("wordprocessingml.document")) {
        return "docx";
    }
    if (mime == "application/vnd.ms-excel") {
        return "xls";
    }
    if (contains("spreadsheetml.sheet")) {
        return "xlsx";
    }
    if (mime == "application/vnd.ms-powerpoint") {
        return "ppt";
    }
    if (contains("presentationml.presentation")) {
        return "pptx";
    }
    if (mime == "text/csv") {
        return "csv";
    }
    if (mime == "text/plain") {
        return "txt";
    }
    if (mime == "text/markdown") {
        return "md";
    }
    if (mime == "image/jpeg") {
        return "jpg";
    }
    if (mime == "image/png") {
        return "png";
    }
    if (mime == "image/gif") {
        return "gif";
    }
    if (mime == "image/webp") {
        return "webp";
    }
    return std::nullopt;
}

std::string documentExportExtension(const ExportDocument& document, std::string_view fileUrl) {
    if (auto extension = exportExtensionForMimeType(document.mimeType)) {
        return *extension;
    }
    if (auto extension = knownExtension(document.title)) {
        return *extension;
    }
    if (auto extension = knownExtension(text::percentDecodeLenient(urlPath(fileUrl)))) {
        return *extension;
    }
    if (document.pdfPath && !document.pdfPath->empty()) {
        return "pdf";
    }
    return "dat";
}

std::string documentExportFileName(const ExportDocument& document, std::string_view fileUrl) {
    const std::string extension = documentExportExtension(document, fileUrl);
    std::string stem;
    bool inRun = false;
    for (const char c : trimWhiteSpace(document.title)) {
        if (isStemCharacter(c)) {
            stem.push_back(c);
            inRun = false;
        } else if (!inRun) {
            stem.push_back('_');
            inRun = true;
        }
    }
    if (auto own = knownExtension(stem)) {
        stem.resize(stem.size() - own->size() - 1);
    }
    if (stem.empty()) {
        stem = "document";
    }
    return stem + "." + extension;
}

std::string sanitizeExportFilename(std::string_view name) {
    std::u16string text(trimUnits(regex::toUtf16(name)));
    if (text.empty()) {
        text = regex::toUtf16(kFallbackExportName);
    }
    // Reserved and control characters, then white space runs, then underscore runs.
    std::u16string cleaned;
    for (const char16_t c : text) {
        const char16_t unit = isReservedNameCharacter(c) ? u'_' : c;
        if (text::isEcmaWhiteSpace(unit)) {
            if (cleaned.empty() || cleaned.back() != u' ') {
                cleaned.push_back(u' ');
            }
            continue;
        }
        if (unit == u'_' && !cleaned.empty() && cleaned.back() == u'_') {
            continue;
        }
        cleaned.push_back(unit);
    }
    std::u16string_view trimmed = trimUnits(cleaned);
    while (!trimmed.empty() && isEdgeJunk(trimmed.front())) {
        trimmed.remove_prefix(1);
    }
    while (!trimmed.empty() && isEdgeJunk(trimmed.back())) {
        trimmed.remove_suffix(1);
    }
    if (trimmed.empty() || trimmed == u"." || trimmed == u"..") {
        return std::string(kFallbackExportName);
    }
    if (trimmed.size() <= kMaxExportNameUnits) {
        return regex::toUtf8(trimmed);
    }
    const std::size_t extensionLength = trailingExtensionLength(trimmed);
    const std::u16string_view extension = trimmed.substr(trimmed.size() - extensionLength);
    const std::u16string_view base = trimUnits(regex::truncateUtf16(
        trimmed.substr(0, trimmed.size() - extensionLength), kMaxExportNameUnits - extensionLength));
    return regex::toUtf8(base) + regex::toUtf8(extension);
}

}  // namespace quorvel::file_saving
