#include "core/file_saving/export_names.h"

#include <string>

#include <gtest/gtest.h>

namespace quorvel::file_saving {
namespace {

TEST(ExportNamesTest, DocumentExportFileName) {
    struct Row {
        std::string label;
        ExportDocument document;
        std::string fileUrl;
        std::string expected;
    };
    const Row rows[] = {
        {"MIME type first, title's extension not doubled", {"Q3 report (final).PDF", "application/pdf", {}},
         "https://x/o/abc", "Q3_report_final_.pdf"},
        {"MIME type wins over the title", {"Budget.xlsx", "application/pdf", {}}, "https://x/o/abc", "Budget.pdf"},
        {"URL path, decoded, query dropped", {"notes", "", {}},
         "https://storage.example.com/u/1/notes%20v2.md?alt=media&token=x", "notes.md"},
        {"local path", {"scan", "", {}}, "/home/anna/Scans/scan.PNG", "scan.png"},
        {"URL fragment dropped", {"page", "", {}}, "https://x/a/page.html#top.docx", "page.dat"},
        {"only non-Latin letters", {"日本語の文書", "text/plain", {}}, "u", "_.txt"},
        {"empty title", {"", "image/webp", {}}, "u", "document.webp"},
        {"blank title", {"   ", "image/gif", {}}, "u", "document.gif"},
        {"title that is only an extension", {"x.docx", "", {}}, "u", "x.docx"},
        {"PDF path", {"contract", "application/octet-stream", "/data/c.pdf"}, "https://x/c", "contract.pdf"},
        {"empty PDF path does not count", {"contract", "", ""}, "https://x/c", "contract.dat"},
        {"nothing known", {"contract", "", {}}, "https://x/c.bin", "contract.dat"},
        {"dot at the start of the title", {".pdf", "", {}}, "u", ".pdf.dat"},
        {"unknown extension kept in the stem", {"archive.tar", "text/csv", {}}, "u", "archive.tar.csv"},
        {"OOXML by substring", {"Plan", "application/vnd.openxmlformats-officedocument.presentationml.presentation", {}},
         "u", "Plan.pptx"},
        {"MIME type trimmed and lowered", {"Pic", "  IMAGE/JPEG ", {}}, "u", "Pic.jpg"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(documentExportFileName(row.document, row.fileUrl), row.expected);
    }
}

TEST(ExportNamesTest, SanitizeExportFilename) {
    const std::string hundredThirtyDocx = std::string(125, 'a') + ".docx";
    const std::string elevenLetterExtension = std::string(118, 'b') + ".abcdefghijk";
    struct Row {
        std::string label;
        std::string name;
        std::string expected;
    };
    const Row rows[] = {
        {"reserved characters and blanks", "  con:tract?.pdf ", "con_tract_.pdf"},
        {"only dots", "...", "Quorvel"},
        {"empty", "", "Quorvel"},
        {"underscore runs and edges", "__a__b__", "a_b"},
        {"control characters", "a\tb\nc.txt", "a_b_c.txt"},
        {"white space runs", "a \u00A0\u3000 b.md", "a b.md"},
        {"slashes and stars", "x/y\\z*|\"<>.csv", "x_y_z_.csv"},
        {"leading dots and blanks", ". .hidden.txt", "hidden.txt"},
        {"long with extension", hundredThirtyDocx, std::string(115, 'a') + ".docx"},
        {"long with too long extension", elevenLetterExtension, elevenLetterExtension.substr(0, 120)},
        {"unicode kept", "Résumé 2024.pdf", "Résumé 2024.pdf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(sanitizeExportFilename(row.name), row.expected);
    }
}

TEST(ExportNamesTest, LongNamesCountUtf16UnitsAndKeepPairsWhole) {
    // 119 units of "a", then an emoji (two units) and a 4-unit extension: 125 units.
    const std::string name = std::string(119, 'a') + "\xF0\x9F\x98\x80" + ".pdf";
    const std::string cut = sanitizeExportFilename(name);
    // 116 units are left for the stem: the emoji would need the 120th and 121st, so it goes.
    EXPECT_EQ(cut, std::string(116, 'a') + ".pdf");
    const std::string exact = std::string(114, 'a') + "\xF0\x9F\x98\x80" + ".pdf";  // 120 units
    EXPECT_EQ(sanitizeExportFilename(exact), exact);
}

TEST(ExportNamesTest, MimeTable) {
    EXPECT_EQ(exportExtensionForMimeType("application/msword"), "doc");
    EXPECT_EQ(exportExtensionForMimeType("application/vnd.ms-excel"), "xls");
    EXPECT_EQ(exportExtensionForMimeType("application/vnd.ms-powerpoint"), "ppt");
    EXPECT_EQ(exportExtensionForMimeType("text/markdown"), "md");
    EXPECT_EQ(exportExtensionForMimeType("text/plain; charset=utf-8"), std::nullopt);
    EXPECT_EQ(exportExtensionForMimeType(""), std::nullopt);
}

}  // namespace
}  // namespace quorvel::file_saving
