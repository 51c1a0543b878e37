#include "core/files/supported_document_types.h"

#include <algorithm>
#include <array>
#include <string_view>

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

}  // namespace quorvel::files
