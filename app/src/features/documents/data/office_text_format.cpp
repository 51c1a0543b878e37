#include "features/documents/data/office_text_format.h"

#include <array>
#include <utility>

#include "text/ascii_case.h"
#include "text/uri_encoding.h"

namespace quorvel::documents {

namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The path of an absolute URL ("scheme://authority/path?query#fragment"), or absent when the text
// does not read as one.
std::optional<std::string_view> urlPath(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos || scheme == 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < scheme; ++i) {
        const char c = url[i];
        const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') ||
                                                                                              c == '+' || c == '-' || c == '.'));
        if (!schemeChar) {
            return std::nullopt;
        }
    }
    std::string_view rest = url.substr(scheme + 3);
    const std::size_t pathStart = rest.find_first_of("/?#");
    if (pathStart == std::string_view::npos || rest[pathStart] != '/') {
        return std::string_view();
    }
    rest = rest.substr(pathStart);
    return rest.substr(0, rest.find_first_of("?#"));
}

}  // namespace

std::optional<std::string> officeFormatFromPath(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kEndings{{
        {".docx", "docx"},
        {".doc", "doc"},
        {".pptx", "pptx"},
        {".ppt", "ppt"},
        {".xlsx", "xlsx"},
        {".xls", "xls"},
        {".rtf", "rtf"},
        {".txt", "txt"},
        {".pdf", "pdf"},
    }};
    const std::string lower = text::asciiLower(path);
    for (const auto& [ending, key] : kEndings) {
        if (endsWith(lower, ending)) {
            return std::string(key);
        }
    }
    return std::nullopt;
}

std::optional<std::string> officeFormatFromMime(std::string_view mimeType) {
    const std::string type = text::asciiLower(mimeType);
    const bool openXml = contains(type, "openxmlformats");
    if (contains(type, "wordprocessingml") || contains(type, "msword")) {
        return std::string(openXml ? "docx" : "doc");
    }
    if (contains(type, "presentationml") || contains(type, "powerpoint")) {
        return std::string(openXml ? "pptx" : "ppt");
    }
    if (contains(type, "spreadsheetml") || contains(type, "excel")) {
        return std::string(openXml ? "xlsx" : "xls");
    }
    if (contains(type, "pdf")) {
        return std::string("pdf");
    }
    if (contains(type, "rtf")) {
        return std::string("rtf");
    }
    if (contains(type, "text/plain")) {
        return std::string("txt");
    }
    return std::nullopt;
}

std::optional<std::string> findOfficeExtension(std::string_view lowerText) {
    // Alternatives in the order a backtracking matcher tries them at each dot.
    static constexpr std::array<std::string_view, 9> kWords{"docx", "doc", "pptx", "ppt", "xlsx", "xls", "pdf", "rtf", "txt"};
    for (std::size_t dot = lowerText.find('.'); dot != std::string_view::npos; dot = lowerText.find('.', dot + 1)) {
        const std::string_view after = lowerText.substr(dot + 1);
        for (const std::string_view word : kWords) {
            if (after.substr(0, word.size()) != word) {
                continue;
            }
            if (after.size() == word.size() || after[word.size()] == '?') {
                return std::string(word);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> officeFormatFromUrl(std::string_view url) {
    const std::optional<std::string_view> path = urlPath(url);
    if (const auto decoded = text::percentDecode(path ? *path : url)) {
        if (auto key = findOfficeExtension(text::asciiLower(*decoded))) {
            return key;
        }
    }
    // The whole address, where the extension may stand before a query.
    const auto whole = text::percentDecode(url);
    if (!whole) {
        return std::nullopt;
    }
    return findOfficeExtension(text::asciiLower(*whole));
}

bool startsWithZipSignature(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

bool startsWithOleSignature(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("\xD0\xCF\x11\xE0", 4); }

bool startsWithPdfSignature(std::string_view bytes) { return bytes.substr(0, 4) == "%PDF"; }

}  // namespace quorvel::documents
