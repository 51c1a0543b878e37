#include "features/documents/data/document_import_types.h"

#include <algorithm>

#include "core/files/supported_document_types.h"

namespace quorvel::documents {

namespace {

constexpr std::array<std::string_view, 132> kTextFileExtensions = {
    "txt",    "text",  "log",     "out",     "err",     "md",    "markdown", "mdown", "mkd",     "rst",
    "adoc",   "org",   "nfo",     "bib",     "diff",    "patch", "srt",      "vtt",   "ass",     "tex",
    "ltx",    "latex", "json",    "jsonc",   "json5",   "jsonl", "ndjson",   "geojson", "arb",   "ipynb",
    "yaml",   "yml",   "toml",    "ini",     "conf",    "cfg",   "properties", "env", "plist",   "xml",
    "xsd",    "xsl",   "xslt",    "rss",     "sql",     "tf",    "hcl",      "proto", "graphql", "gql",
    "html",   "htm",   "xhtml",   "css",     "scss",    "sass",  "less",     "vue",   "svelte",  "js",
    "mjs",    "cjs",   "jsx",     "ts",      "tsx",     "py",    "pyw",      "pyi",   "java",    "kt",
    "kts",    "scala", "groovy",  "gradle",  "c",       "h",     "cpp",      "cc",    "cxx",     "hpp",
    "hh",     "hxx",   "cs",      "fs",      "fsx",     "vb",    "vbs",      "rs",    "go",      "zig",
    "nim",    "swift", "dart",    "m",       "mm",      "rb",    "php",      "pl",    "pm",      "lua",
    "r",      "jl",    "ex",      "exs",     "erl",     "hrl",   "hs",       "ml",    "mli",     "elm",
    "clj",    "cljs",  "sol",     "gd",      "glsl",    "hlsl",  "metal",    "asm",   "s",       "wat",
    "sh",     "bash",  "zsh",     "fish",    "command", "ps1",   "psm1",     "psd1",  "bat",     "cmd",
    "mk",     "cmake",
};

constexpr std::array<std::string_view, 27> kReaderExtras = {
    "svg", "psd", "zip", "tar", "tgz", "gz", "7z", "rar", "mp4", "m4v", "mov", "avi", "mkv", "webm",
    "mp3", "m4a", "aac", "wav", "flac", "ogg", "opus", "eml", "msg", "epub", "odt", "ods", "odp",
};

constexpr std::array<std::string_view, 13> kMediaExtensions = {
    "mp4", "m4v", "mov", "avi", "mkv", "webm", "mp3", "m4a", "aac", "wav", "flac", "ogg", "opus",
};

// Office formats whose text the importer reads, ahead of the text files.
constexpr std::array<std::string_view, 7> kExtractableOfficeExtensions = {"doc", "docx", "ppt", "pptx",
                                                                          "rtf", "csv",  "tsv"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kCreationExclusions = {{
    {"pfx", "needs a name and password before it can exist (NewDigitalIdRequest)"},
}};

template <class List>
bool contains(const List& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Appends the value unless the list has it: the lists are sets kept in insertion order.
void addOnce(std::vector<std::string>& list, std::string_view value) {
    if (!contains(list, value)) {
        list.emplace_back(value);
    }
}

}  // namespace

const std::array<std::string_view, 132>& DocumentImportTypes::textFileExtensions() { return kTextFileExtensions; }

const std::array<std::string_view, 27>& DocumentImportTypes::readerExtras() { return kReaderExtras; }

const std::array<std::string_view, 13>& DocumentImportTypes::mediaExtensions() { return kMediaExtensions; }

const std::array<std::pair<std::string_view, std::string_view>, 1>& DocumentImportTypes::creationExclusions() {
    return kCreationExclusions;
}

std::vector<std::string> DocumentImportTypes::allowed() {
    std::vector<std::string> extensions;
    for (const auto& extension : files::SupportedDocumentTypes::allExtensions()) {
        addOnce(extensions, extension);
    }
    for (const auto extension : kReaderExtras) {
        addOnce(extensions, extension);
    }
    // Media go after the union, so no other list can bring them back in.
    std::erase_if(extensions, [](const std::string& extension) { return contains(kMediaExtensions, extension); });
    return extensions;
}

std::vector<std::string> DocumentImportTypes::textExtractable() {
    std::vector<std::string> extensions;
    for (const auto extension : kExtractableOfficeExtensions) {
        addOnce(extensions, extension);
    }
    for (const auto extension : kTextFileExtensions) {
        addOnce(extensions, extension);
    }
    return extensions;
}

std::vector<NewDocumentKind> DocumentImportTypes::creatable() {
    std::vector<NewDocumentKind> kinds = NewDocumentKind::values();
    std::erase_if(kinds, [](const NewDocumentKind& kind) {
        const std::string primary = kind.spec().primaryExtension();
        return std::any_of(kCreationExclusions.begin(), kCreationExclusions.end(),
                           [&](const auto& row) { return row.first == primary; });
    });
    return kinds;
}

bool DocumentImportTypes::isAllowed(std::string_view extension) { return contains(allowed(), extension); }

bool DocumentImportTypes::isTextExtractable(std::string_view extension) {
    return contains(textExtractable(), extension);
}

}  // namespace quorvel::documents
