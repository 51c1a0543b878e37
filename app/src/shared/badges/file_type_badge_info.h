#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/badges/file_badge_kind.h"
#include "shared/badges/file_types.h"

namespace quorvel::badges {

// The kinds of library document that decide a badge when neither MIME type nor names do.
enum class DocumentType : std::uint8_t {
    id,
    letter,
    form,
    contract,
    invoice,
    receipt,
    certificate,
    other,
};

// The parts of a library document that badge choice reads.
struct BadgeDocument {
    std::string mimeType;
    std::string title;
    std::optional<std::string> pdfPath;
    std::vector<std::string> imagePaths;
    DocumentType type = DocumentType::other;
};

// What a soft-coloured tile badge shows: a label pill, two colours (0xAARRGGBB) and a Lucide
// glyph code point.
struct FileTypeBadgeInfo {
    std::string label;
    std::uint32_t background = 0;
    std::uint32_t foreground = 0;
    char32_t glyph = 0;

    friend bool operator==(const FileTypeBadgeInfo&, const FileTypeBadgeInfo&) = default;

    // Label that every choice below treats as "nothing better found".
    static constexpr std::string_view kGenericLabel = "FILE";

    static const FileTypeBadgeInfo& preset(FileBadgeKind kind);

    // The kind's preset; an entry's own label or glyph replaces the preset's, colours never.
    static FileTypeBadgeInfo forSpec(const FileTypeSpec& spec);
    static FileTypeBadgeInfo fromFile(std::optional<std::string_view> mimeType,
                                      std::optional<std::string_view> fileName);
    static FileTypeBadgeInfo fromDocumentType(DocumentType type,
                                              std::optional<std::string_view> mimeType,
                                              std::optional<std::string_view> title);
    static FileTypeBadgeInfo fromDocument(const BadgeDocument& document);
};

// The file name at the end of a path or URL: query and fragment dropped, "%2F" read as a
// separator, "/" and "\" both separate. Empty when the text ends with a separator; none for
// none or empty input.
std::optional<std::string> fileNameOfPath(std::optional<std::string_view> pathOrUrl);

}  // namespace quorvel::badges
