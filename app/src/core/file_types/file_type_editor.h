#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel::file_types {

// The tool family that opens a kind of file; the open-with list maps each member to its tools.
// `none`: no tool of the application opens the kind.
enum class FileTypeEditor : std::uint8_t {
    text,
    word,
    textViewer,
    spreadsheet,
    presentation,
    pdf,
    image,
    evidence,
    digitalId,
    archive,
    media,
    email,
    ebook,
    none,
};

// The member's name, for logs and tools.
std::string_view fileTypeEditorName(FileTypeEditor editor);

}  // namespace quorvel::file_types
