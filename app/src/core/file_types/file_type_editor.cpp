#include "core/file_types/file_type_editor.h"

namespace quorvel::file_types {

std::string_view fileTypeEditorName(FileTypeEditor editor) {
    switch (editor) {
        case FileTypeEditor::text: return "text";
        case FileTypeEditor::word: return "word";
        case FileTypeEditor::textViewer: return "textViewer";
        case FileTypeEditor::spreadsheet: return "spreadsheet";
        case FileTypeEditor::presentation: return "presentation";
        case FileTypeEditor::pdf: return "pdf";
        case FileTypeEditor::image: return "image";
        case FileTypeEditor::evidence: return "evidence";
        case FileTypeEditor::digitalId: return "digitalId";
        case FileTypeEditor::archive: return "archive";
        case FileTypeEditor::media: return "media";
        case FileTypeEditor::email: return "email";
        case FileTypeEditor::ebook: return "ebook";
        case FileTypeEditor::none: return "none";
    }
    return "none";
}

}  // namespace quorvel::file_types
