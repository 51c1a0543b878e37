#include "shared/badges/file_types.h"

#include <array>
#include <utility>

#include "text/ascii_case.h"

namespace quorvel::badges {
namespace {

struct ExtensionRow {
    std::string_view extension;
    FileBadgeKind kind;
    std::string_view label;  // empty: the kind's own label
};

using K = FileBadgeKind;

constexpr std::array kExtensions = std::to_array<ExtensionRow>({
    {"pdf", K::pdf, ""},
    {"docx", K::word, ""},
    {"doc", K::word, ""},
    {"docm", K::word, ""},
    {"dotx", K::word, ""},
    {"rtf", K::word, "RTF"},
    {"odt", K::word, "ODT"},
    {"pages", K::word, "PAGES"},
    {"xlsx", K::excel, ""},
    {"xls", K::excel, ""},
    {"xlsm", K::excel, ""},
    {"ods", K::excel, "ODS"},
    {"csv", K::excel, "CSV"},
    {"tsv", K::excel, "TSV"},
    {"pptx", K::slides, ""},
    {"ppt", K::slides, ""},
    {"odp", K::slides, ""},
    {"key", K::slides, "KEY"},
    {"txt", K::txt, ""},
    {"log", K::log, ""},
    {"md", K::markdown, ""},
    {"markdown", K::markdown, ""},
    {"png", K::image, ""},
    {"jpg", K::image, "JPG"},
    {"jpeg", K::image, "JPG"},
    {"gif", K::image, ""},
    {"webp", K::image, ""},
    {"bmp", K::image, ""},
    {"tif", K::image, ""},
    {"tiff", K::image, ""},
    {"heic", K::image, ""},
    {"svg", K::image, "SVG"},
    {"qvdesign", K::image, "DESIGN"},
    {"kwb", K::kwb, ""},
    {"mp4", K::video, ""},
    {"mov", K::video, ""},
    {"avi", K::video, ""},
    {"mkv", K::video, ""},
    {"webm", K::video, ""},
    {"mp3", K::audio, ""},
    {"wav", K::audio, ""},
    {"m4a", K::audio, ""},
    {"aac", K::audio, ""},
    {"flac", K::audio, ""},
    {"ogg", K::audio, ""},
    {"zip", K::archive, ""},
    {"rar", K::archive, ""},
    {"7z", K::archive, ""},
    {"tar", K::archive, ""},
    {"gz", K::archive, ""},
    {"py", K::code, "PY"},
    {"js", K::code, "JS"},
    {"ts", K::code, "TS"},
    {"go", K::code, "GO"},
    {"java", K::code, "JAVA"},
    {"kt", K::code, "KT"},
    {"swift", K::code, "SWIFT"},
    {"c", K::code, "C"},
    {"h", K::code, "H"},
    {"cpp", K::code, "CPP"},
    {"cs", K::code, "CS"},
    {"rs", K::code, "RS"},
    {"rb", K::code, "RB"},
    {"php", K::code, "PHP"},
    {"sh", K::code, "SH"},
    {"dart", K::code, "DART"},
    {"ipynb", K::code, "IPYNB"},
    {"json", K::data, ""},
    {"yaml", K::data, ""},
    {"yml", K::data, ""},
    {"xml", K::data, ""},
    {"sql", K::data, ""},
    {"html", K::web, ""},
    {"htm", K::web, ""},
    {"css", K::web, ""},
    {"ini", K::config, ""},
    {"toml", K::config, ""},
    {"env", K::config, ""},
    {"plist", K::config, ""},
    {"exe", K::executable, ""},
    {"msi", K::executable, ""},
    {"pfx", K::certificate, ""},
    {"p12", K::certificate, ""},
    {"eml", K::generic, "EML"},
    {"msg", K::generic, "MSG"},
    {"epub", K::generic, "EPUB"},
});

struct MimeRow {
    std::string_view mimeType;
    FileBadgeKind kind;
    std::string_view label;
};

constexpr std::array kMimeTypes = std::to_array<MimeRow>({
    {"application/pdf", K::pdf, ""},
    {"application/msword", K::word, ""},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", K::word, ""},
    {"application/rtf", K::word, "RTF"},
    {"application/vnd.oasis.opendocument.text", K::word, "ODT"},
    {"application/vnd.ms-excel", K::excel, ""},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", K::excel, ""},
    {"application/vnd.oasis.opendocument.spreadsheet", K::excel, "ODS"},
    {"text/csv", K::excel, "CSV"},
    {"text/tab-separated-values", K::excel, "TSV"},
    {"application/vnd.ms-powerpoint", K::slides, ""},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation", K::slides, ""},
    {"application/vnd.oasis.opendocument.presentation", K::slides, ""},
    {"text/plain", K::txt, ""},
    {"text/markdown", K::markdown, ""},
    {"image/svg+xml", K::image, "SVG"},
    {"image/jpeg", K::image, "JPG"},
    {"application/vnd.quorvel.design+json", K::image, "DESIGN"},
    {"application/zip", K::archive, ""},
    {"application/x-7z-compressed", K::archive, ""},
    {"application/vnd.rar", K::archive, ""},
    {"application/json", K::data, ""},
    {"application/xml", K::data, ""},
    {"text/xml", K::data, ""},
    {"application/sql", K::data, ""},
    {"application/yaml", K::data, ""},
    {"text/html", K::web, ""},
    {"text/css", K::web, ""},
    {"application/x-msdownload", K::executable, ""},
    {"application/x-msi", K::executable, ""},
    {"application/x-pkcs12", K::certificate, ""},
    {"message/rfc822", K::generic, "EML"},
    {"application/vnd.ms-outlook", K::generic, "MSG"},
    {"application/epub+zip", K::generic, "EPUB"},
});

struct MimeFamilyRow {
    std::string_view prefix;
    FileBadgeKind kind;
};

constexpr std::array kMimeFamilies = std::to_array<MimeFamilyRow>({
    {"image/", K::image},
    {"video/", K::video},
    {"audio/", K::audio},
});

FileTypeSpec specOf(FileBadgeKind kind, std::string_view label) {
    FileTypeSpec spec;
    spec.badgeKind = kind;
    if (!label.empty()) {
        spec.badgeLabel = std::string(label);
    }
    return spec;
}

std::string_view trimAscii(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string FileTypes::extensionOf(std::string_view fileName) {
    const auto separator = fileName.find_last_of("/\\");
    if (separator != std::string_view::npos) {
        fileName.remove_prefix(separator + 1);
    }
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    return text::asciiLower(fileName.substr(dot + 1));
}

std::optional<FileTypeSpec> FileTypes::forFileName(std::string_view fileName) {
    const std::string extension = extensionOf(fileName);
    if (extension.empty()) {
        return std::nullopt;
    }
    for (const ExtensionRow& row : kExtensions) {
        if (row.extension == extension) {
            return specOf(row.kind, row.label);
        }
    }
    return std::nullopt;
}

std::optional<FileTypeSpec> FileTypes::forMimeType(std::string_view mimeType) {
    const auto parameters = mimeType.find(';');
    const std::string type = text::asciiLower(trimAscii(mimeType.substr(0, parameters)));
    if (type.empty()) {
        return std::nullopt;
    }
    for (const MimeRow& row : kMimeTypes) {
        if (row.mimeType == type) {
            return specOf(row.kind, row.label);
        }
    }
    for (const MimeFamilyRow& row : kMimeFamilies) {
        if (type.size() > row.prefix.size() && type.starts_with(row.prefix)) {
            return specOf(row.kind, "");
        }
    }
    return std::nullopt;
}

FileTypeSpec FileTypes::forFile(std::optional<std::string_view> mimeType,
                                std::optional<std::string_view> fileName) {
    if (fileName) {
        if (auto spec = forFileName(*fileName)) {
            return std::move(*spec);
        }
    }
    if (mimeType) {
        if (auto spec = forMimeType(*mimeType)) {
            return std::move(*spec);
        }
    }
    return FileTypeSpec{};
}

}  // namespace quorvel::badges
