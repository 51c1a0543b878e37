#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/badges/file_badge_kind.h"

namespace quorvel::badges {

// What the file type registry says about one kind of file, as far as badges care: the badge
// kind and, where the type differs from its kind's preset, its own label, glyph or colour.
struct FileTypeSpec {
    FileBadgeKind badgeKind = FileBadgeKind::generic;
    std::optional<std::string> badgeLabel;
    std::optional<char32_t> glyph;
    std::optional<std::uint32_t> badgeColor;

    friend bool operator==(const FileTypeSpec&, const FileTypeSpec&) = default;
};

// The file type registry used by badges. Extensions and MIME types compare ASCII-case-
// insensitively; MIME parameters (";charset=...") are ignored.
class FileTypes {
public:
    // The entry for a file name's extension, if the extension is known.
    static std::optional<FileTypeSpec> forFileName(std::string_view fileName);
    // The entry for a MIME type, if it is known (exact types first, then "image/", "video/",
    // "audio/" families).
    static std::optional<FileTypeSpec> forMimeType(std::string_view mimeType);
    // The file name first, then the MIME type, then the generic entry.
    static FileTypeSpec forFile(std::optional<std::string_view> mimeType,
                                std::optional<std::string_view> fileName);
    // Lower-cased text after the last dot of the name's last path piece; empty when none.
    static std::string extensionOf(std::string_view fileName);
};

}  // namespace quorvel::badges
