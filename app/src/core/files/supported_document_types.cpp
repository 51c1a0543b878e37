#include "core/files/supported_document_types.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/file_types/file_types.h"
#include "shared/utils/text_trim.h"
#include "text/ascii_case.h"
#include "text/white_space.h"

namespace quorvel::files {

namespace {

constexpr std::array<std::string_view, 1> kPdfExtensions = {"pdf"};

constexpr std::array<std::string_view, 10> kImageExtensions = {
    "png", "jpg", "jpeg", "webp", "tiff", "tif", "gif", "bmp", "heic", "heif",
};

constexpr std::array<std::string_view, 143> kOfficeAndTextExtensions = {
    "docx", "kwb", "doc", "xlsx", "xls", "xlsm", "pptx", "ppt", "csv", "tsv", "rtf", "txt", "text", "log", "out",
    "err", "md", "markdown", "mdown", "mkd", "rst", "adoc", "org", "nfo", "bib", "diff", "patch", "srt", "vtt",
    "ass", "tex", "ltx", "latex", "json", "jsonc", "json5", "jsonl", "ndjson", "geojson", "arb", "ipynb", "yaml",
    "yml", "toml", "ini", "conf", "cfg", "properties", "env", "plist", "xml", "xsd", "xsl", "xslt", "rss", "sql",
    "tf", "hcl", "proto", "graphql", "gql", "html", "htm", "xhtml", "css", "scss", "sass", "less", "vue", "svelte",
    "js", "mjs", "cjs", "jsx", "ts", "tsx", "py", "pyw", "pyi", "java", "kt", "kts", "scala", "groovy", "gradle",
    "c", "h", "cpp", "cc", "cxx", "hpp", "hh", "hxx", "cs", "fs", "fsx", "vb", "vbs", "rs", "go", "zig", "nim",
    "swift", "dart", "m", "mm", "rb", "php", "pl", "pm", "lua", "r", "jl", "ex", "exs", "erl", "hrl", "hs", "ml",
    "mli", "elm", "clj", "cljs", "sol", "gd", "glsl", "hlsl", "metal", "asm", "s", "wat", "sh", "bash", "zsh",
    "fish", "command", "ps1", "psm1", "psd1", "bat", "cmd", "mk", "cmake",
};

// What only the universal reader shows.
constexpr std::array<std::string_view, 27> kReaderOnlyExtensions = {
    "svg", "psd", "zip", "tar", "tgz", "gz", "7z", "rar", "mp4", "m4v", "mov", "avi", "mkv", "webm", "mp3", "m4a",
    "aac", "wav", "flac", "ogg", "opus", "eml", "msg", "epub", "odt", "ods", "odp",
};

// Office types beside PDF and images, which the earlier rules catch.
constexpr std::array<std::string_view, 19> kOfficeMimeTypes = {
    "application/pdf",
    "image/png",
    "image/jpeg",
    "image/webp",
    "image/tiff",
    "image/gif",
    "image/bmp",
    "image/heic",
    "image/heif",
    "text/plain",
    "text/csv",
    "application/rtf",
    "application/msword",
    "application/vnd.ms-excel",
    "application/vnd.ms-powerpoint",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    "application/vnd.ms-excel.sheet.macroenabled.12",
    "application/vnd.openxmlformats-officedocument.presentationml.presentation",
};

constexpr std::array<std::string_view, 9> kStructuredTextMimeTypes = {
    "application/json",       "application/ld+json", "application/xml", "application/x-yaml", "application/yaml",
    "application/javascript", "application/sql",     "application/x-sh", "application/toml",
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Leading Unicode white space removed.
std::string_view trimStart(std::string_view text) {
    const std::string_view trimmed = trimWhiteSpace(text);
    return trimmed.empty() ? trimmed : text.substr(static_cast<std::size_t>(trimmed.data() - text.data()));
}

// Appends the extensions not yet in the list, keeping the first occurrence: the lists are sets.
template <std::size_t N>
void appendNew(std::vector<std::string>& list, const std::array<std::string_view, N>& extensions) {
    for (const std::string_view extension : extensions) {
        if (std::find(list.begin(), list.end(), extension) == list.end()) {
            list.emplace_back(extension);
        }
    }
}

}  // namespace

std::vector<std::string> SupportedDocumentTypes::allExtensions() {
    std::vector<std::string> list;
    list.reserve(kPdfExtensions.size() + kImageExtensions.size() + kOfficeAndTextExtensions.size());
    appendNew(list, kPdfExtensions);
    appendNew(list, kImageExtensions);
    appendNew(list, kOfficeAndTextExtensions);
    return list;
}

std::vector<std::string> SupportedDocumentTypes::readerExtensions() {
    std::vector<std::string> list = allExtensions();
    appendNew(list, kReaderOnlyExtensions);
    return list;
}

bool SupportedDocumentTypes::isUrlReference(std::string_view text) {
    const std::string lower = text::asciiLower(trimStart(text));
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("content://");
}

std::string SupportedDocumentTypes::fileNameOf(std::string_view pathOrAddress) {
    std::string_view text = trimWhiteSpace(pathOrAddress);
    if (isUrlReference(text)) {
        text = text.substr(0, text.find('?'));
        text = text.substr(0, text.find('#'));
    }
    const std::size_t separator = text.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? text : text.substr(separator + 1));
}

std::string SupportedDocumentTypes::extensionOf(std::string_view pathOrAddress) {
    const std::string name = fileNameOf(pathOrAddress);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) {
        return {};
    }
    return text::asciiLower(std::string_view(name).substr(dot + 1));
}

bool SupportedDocumentTypes::isPlainTextFileName(std::string_view pathOrAddress) {
    const std::string name = text::asciiLower(fileNameOf(pathOrAddress));
    // The registry answers a known whole name with the entry that lists it.
    const auto& names = file_types::FileTypes::forName(name).fileNames();
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

DocumentFileKind SupportedDocumentTypes::kindForExtension(std::string_view extension) {
    const std::string lower = text::asciiLower(extension);
    if (contains(kPdfExtensions, lower)) {
        return DocumentFileKind::pdf;
    }
    if (contains(kImageExtensions, lower)) {
        return DocumentFileKind::image;
    }
    if (contains(kOfficeAndTextExtensions, lower)) {
        return DocumentFileKind::office;
    }
    return DocumentFileKind::unsupported;
}

DocumentFileKind SupportedDocumentTypes::kindForPath(std::string_view pathOrAddress) {
    if (isPlainTextFileName(pathOrAddress)) {
        return DocumentFileKind::office;
    }
    return kindForExtension(extensionOf(pathOrAddress));
}

DocumentFileKind SupportedDocumentTypes::kindForMimeType(std::string_view mimeType) {
    const std::string mime(trimWhiteSpace(text::asciiLower(mimeType)));
    if (mime == "application/pdf") {
        return DocumentFileKind::pdf;
    }
    if (mime.starts_with("image/")) {
        return DocumentFileKind::image;
    }
    if (contains(kOfficeMimeTypes, mime) || mime.starts_with("text/") || contains(kStructuredTextMimeTypes, mime)) {
        return DocumentFileKind::office;
    }
    return DocumentFileKind::unsupported;
}

}  // namespace quorvel::files
