#pragma once

// The names offered when the user downloads or exports a file: the extension and file name of a
// library document, and a cleaned file name that Windows accepts.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::file_saving {

// The extensions an export name may end in, lower case.
inline constexpr std::array<std::string_view, 15> kKnownExportExtensions = {
    "pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "csv", "txt", "md", "jpg", "jpeg", "png", "gif", "webp",
};

// The longest name sanitizeExportFilename gives, in UTF-16 code units.
inline constexpr std::size_t kMaxExportNameUnits = 120;
// The name used when nothing usable is left.
inline constexpr std::string_view kFallbackExportName = "Quorvel";

// The parts of a library document that export names read.
struct ExportDocument {
    std::string title;
    // Empty when the document has none.
    std::string mimeType;
    std::optional<std::string> pdfPath;
};

// The export extension of a MIME type (trimmed, case ignored): the first row that matches of
// pdf, doc, docx, xls, xlsx, ppt, pptx, csv, txt, md, jpg, png, gif, webp; none otherwise.
std::optional<std::string> exportExtensionForMimeType(std::string_view mimeType);

// The extension (without a dot) of a document's download: from its MIME type, else from its
// title, else from the path of its file's URL (query and fragment dropped, percent-decoded),
// else "pdf" when it has a PDF path, else "dat".
std::string documentExportExtension(const ExportDocument& document, std::string_view fileUrl);

// Stem, dot, extension: the trimmed title with every run of characters other than ASCII
// letters, digits, ".", "_" and "-" turned into one "_", without a known extension of its own
// ("document" when nothing is left), and documentExportExtension.
std::string documentExportFileName(const ExportDocument& document, std::string_view fileUrl);

// A name Windows accepts: reserved characters and control characters become "_", white space
// runs one blank, "_" runs one "_", leading and trailing dots, underscores and blanks go; at
// most 120 UTF-16 code units, keeping an extension of 1 to 10 letters or digits. "Quorvel" when
// nothing usable is left.
std::string sanitizeExportFilename(std::string_view name);

}  // namespace quorvel::file_saving
