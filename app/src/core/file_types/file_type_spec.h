#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/file_types/file_type_creation.h"
#include "core/file_types/file_type_editor.h"
#include "shared/badges/file_badge_kind.h"

namespace quorvel::file_types {

using badges::FileBadgeKind;

// The default badge text of a badge kind ("PDF", "W", ..., "FILE").
std::string_view defaultBadgeText(FileBadgeKind kind);
// The default badge icon of a badge kind: a code point of the app's line-icon font.
char32_t defaultBadgeGlyph(FileBadgeKind kind);

// One kind of file of the registry. Built once with the registry and never changed; the
// lookups hand out references to the registry's own entries, and callers compare entries by
// address (`&spec == &FileTypes::generic()`), so an entry cannot be copied.
class FileTypeSpec {
public:
    struct Fields {
        std::string id;
        std::vector<std::string> extensions;
        std::string label;
        FileBadgeKind badge = FileBadgeKind::generic;
        std::optional<std::string> badgeText;
        std::optional<char32_t> glyph;
        // Opaque 0xAARRGGBB.
        std::optional<std::uint32_t> accent;
        std::vector<std::string> mimeTypes;
        std::vector<std::string> fileNames;
        FileTypeEditor editor = FileTypeEditor::none;
        std::optional<std::string> route;
        std::optional<FileTypeCreation> creation;
    };

    explicit FileTypeSpec(Fields fields) : fields_(std::move(fields)) {}
    FileTypeSpec(const FileTypeSpec&) = delete;
    FileTypeSpec& operator=(const FileTypeSpec&) = delete;
    FileTypeSpec(FileTypeSpec&&) = default;
    FileTypeSpec& operator=(FileTypeSpec&&) = default;

    // Lower case; variants of one kind share it ("docx" for .doc as well).
    const std::string& id() const { return fields_.id; }
    // Lower case, without the dot; may be empty.
    const std::vector<std::string>& extensions() const { return fields_.extensions; }
    // English label ("PDF document").
    const std::string& label() const { return fields_.label; }
    FileBadgeKind badge() const { return fields_.badge; }
    const std::optional<std::string>& badgeText() const { return fields_.badgeText; }
    const std::optional<char32_t>& glyph() const { return fields_.glyph; }
    const std::optional<std::uint32_t>& accent() const { return fields_.accent; }
    // Lower case; may be empty.
    const std::vector<std::string>& mimeTypes() const { return fields_.mimeTypes; }
    // Whole lower-case file names that select this entry (".bashrc", "makefile").
    const std::vector<std::string>& fileNames() const { return fields_.fileNames; }
    FileTypeEditor editor() const { return fields_.editor; }
    // The in-app route that opens such a file directly.
    const std::optional<std::string>& route() const { return fields_.route; }
    // Present only for the kinds offered in new-file menus.
    const std::optional<FileTypeCreation>& creation() const { return fields_.creation; }

    // The first extension, or "" when the entry has none.
    std::string primaryExtension() const;
    // badgeText when set, else the badge kind's default text.
    std::string badgeLabel() const;
    // glyph when set, else the badge kind's default icon.
    char32_t badgeGlyph() const;
    // "FileTypeSpec(" + id + ")".
    std::string toString() const;

private:
    Fields fields_;
};

}  // namespace quorvel::file_types
