#pragma once

// Which files the library imports, which of them it reads text out of on import, and which new
// documents it offers. Extensions are lower case without the dot; callers lower-case the text
// after a file name's last dot before asking.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "features/documents/data/import_types_new_document_kind.h"

namespace quorvel::documents {

class DocumentImportTypes {
public:
    // The 132 text and source file extensions, in the order of the supported document types.
    static const std::array<std::string_view, 132>& textFileExtensions();
    // What only the universal reader opens, imported as files to keep.
    static const std::array<std::string_view, 27>& readerExtras();
    // Audio and video: never imported, whatever else lists them.
    static const std::array<std::string_view, 13>& mediaExtensions();
    // Primary extensions of new-document kinds the library does not offer, with the reason.
    static const std::array<std::pair<std::string_view, std::string_view>, 1>& creationExclusions();

    // The supported document types followed by the reader extras, each once, in that order,
    // without the media extensions. A new list every call.
    static std::vector<std::string> allowed();
    // doc, docx, ppt, pptx, rtf, csv, tsv and the text file extensions: the imports whose raw
    // text OfficeTextExtractor::extractFromFile reads. Not PDF, pictures, workbooks or archives.
    static std::vector<std::string> textExtractable();
    // The new-document kinds offered, in creation order, without the excluded ones (the digital
    // identity needs a name and a password before it can exist).
    static std::vector<NewDocumentKind> creatable();

    static bool isAllowed(std::string_view extension);
    static bool isTextExtractable(std::string_view extension);
};

}  // namespace quorvel::documents
