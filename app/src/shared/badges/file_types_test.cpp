#include "shared/badges/file_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel::badges {
namespace {

struct ForFileRow {
    const char* name;
    std::optional<std::string> mimeType;
    std::optional<std::string> fileName;
    FileBadgeKind kind;
    std::optional<std::string> label;
};

TEST(FileTypesTest, ForFileLooksAtTheNameFirstThenTheMimeType) {
    const ForFileRow rows[] = {
        {"name wins over mime", "application/pdf", "notes.docx", FileBadgeKind::word, {}},
        {"upper-case extension", {}, "REPORT.PDF", FileBadgeKind::pdf, {}},
        {"mixed-case extension", {}, "Sheet.XlSx", FileBadgeKind::excel, {}},
        {"unknown extension falls to mime", "application/pdf", "scan.bin", FileBadgeKind::pdf, {}},
        {"no extension falls to mime", "text/markdown", "README", FileBadgeKind::markdown, {}},
        {"mime case and parameters", "Text/Plain; charset=UTF-8", {}, FileBadgeKind::txt, {}},
        {"image family", "image/heif", {}, FileBadgeKind::image, {}},
        {"video family", "video/x-matroska", {}, FileBadgeKind::video, {}},
        {"audio family", "audio/opus", {}, FileBadgeKind::audio, {}},
        {"bare family prefix is unknown", "image/", {}, FileBadgeKind::generic, {}},
        {"svg mime keeps its label", "image/svg+xml", {}, FileBadgeKind::image, "SVG"},
        {"design mime", "application/vnd.quorvel.design+json", {}, FileBadgeKind::image, "DESIGN"},
        {"octet-stream is unknown", "application/octet-stream", {}, FileBadgeKind::generic, {}},
        {"nothing known", "application/x-unknown", "blob.zzz", FileBadgeKind::generic, {}},
        {"nothing given", {}, {}, FileBadgeKind::generic, {}},
        {"extension after path", {}, "C:\\docs\\v1.2\\letter.rtf", FileBadgeKind::word, "RTF"},
        {"dot in folder only", {}, "/home/a.b/README", FileBadgeKind::generic, {}},
        {"dot file", {}, ".env", FileBadgeKind::config, {}},
        {"trailing dot", {}, "name.", FileBadgeKind::generic, {}},
    };
    for (const ForFileRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<std::string_view> mime;
        std::optional<std::string_view> file;
        if (row.mimeType) mime = *row.mimeType;
        if (row.fileName) file = *row.fileName;
        const FileTypeSpec spec = FileTypes::forFile(mime, file);
        EXPECT_EQ(spec.badgeKind, row.kind) << fileBadgeKindName(spec.badgeKind);
        EXPECT_EQ(spec.badgeLabel, row.label);
    }
}

TEST(FileTypesTest, ExtensionsReachTheirKindsAndOwnLabels) {
    struct Row {
        const char* extension;
        FileBadgeKind kind;
        const char* label;  // nullptr: no own label
    };
    const Row rows[] = {
        {"pdf", FileBadgeKind::pdf, nullptr},       {"docx", FileBadgeKind::word, nullptr},
        {"doc", FileBadgeKind::word, nullptr},      {"rtf", FileBadgeKind::word, "RTF"},
        {"odt", FileBadgeKind::word, "ODT"},        {"pages", FileBadgeKind::word, "PAGES"},
        {"xlsx", FileBadgeKind::excel, nullptr},    {"xls", FileBadgeKind::excel, nullptr},
        {"ods", FileBadgeKind::excel, "ODS"},       {"csv", FileBadgeKind::excel, "CSV"},
        {"tsv", FileBadgeKind::excel, "TSV"},       {"pptx", FileBadgeKind::slides, nullptr},
        {"ppt", FileBadgeKind::slides, nullptr},    {"odp", FileBadgeKind::slides, nullptr},
        {"key", FileBadgeKind::slides, "KEY"},      {"txt", FileBadgeKind::txt, nullptr},
        {"log", FileBadgeKind::log, nullptr},       {"md", FileBadgeKind::markdown, nullptr},
        {"png", FileBadgeKind::image, nullptr},     {"jpg", FileBadgeKind::image, "JPG"},
        {"svg", FileBadgeKind::image, "SVG"},       {"qvdesign", FileBadgeKind::image, "DESIGN"},
        {"kwb", FileBadgeKind::kwb, nullptr},       {"mp4", FileBadgeKind::video, nullptr},
        {"mp3", FileBadgeKind::audio, nullptr},     {"zip", FileBadgeKind::archive, nullptr},
        {"rar", FileBadgeKind::archive, nullptr},   {"7z", FileBadgeKind::archive, nullptr},
        {"py", FileBadgeKind::code, "PY"},          {"js", FileBadgeKind::code, "JS"},
        {"go", FileBadgeKind::code, "GO"},          {"json", FileBadgeKind::data, nullptr},
        {"yaml", FileBadgeKind::data, nullptr},     {"xml", FileBadgeKind::data, nullptr},
        {"sql", FileBadgeKind::data, nullptr},      {"html", FileBadgeKind::web, nullptr},
        {"css", FileBadgeKind::web, nullptr},       {"ini", FileBadgeKind::config, nullptr},
        {"toml", FileBadgeKind::config, nullptr},   {"env", FileBadgeKind::config, nullptr},
        {"plist", FileBadgeKind::config, nullptr},  {"exe", FileBadgeKind::executable, nullptr},
        {"msi", FileBadgeKind::executable, nullptr}, {"pfx", FileBadgeKind::certificate, nullptr},
        {"p12", FileBadgeKind::certificate, nullptr}, {"eml", FileBadgeKind::generic, "EML"},
        {"msg", FileBadgeKind::generic, "MSG"},     {"epub", FileBadgeKind::generic, "EPUB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.extension);
        const auto spec = FileTypes::forFileName(std::string("file.") + row.extension);
        ASSERT_TRUE(spec.has_value());
        EXPECT_EQ(spec->badgeKind, row.kind) << fileBadgeKindName(spec->badgeKind);
        EXPECT_EQ(spec->badgeLabel,
                  row.label ? std::optional<std::string>(row.label) : std::nullopt);
    }
}

}  // namespace
}  // namespace quorvel::badges
