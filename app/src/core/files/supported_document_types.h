#pragma once

// The extension lists of the document types the application opens. The document source picker,
// library import, workspace upload, vault save, the supported-formats list and the help catalog
// all filter by them.

#include <string>
#include <vector>

namespace quorvel::files {

class SupportedDocumentTypes {
public:
    // Every extension the document tools open, lower case without the dot, each once, in this
    // order: "pdf", the image extensions, then the office and text extensions. Archives and
    // media are not among them. A new list on every call.
    static std::vector<std::string> allExtensions();

    // allExtensions(), then the formats only the universal reader opens (vector images, design
    // files, archives, video, audio, e-mail, e-books and OpenDocument). A new list on every call.
    static std::vector<std::string> readerExtensions();
};

}  // namespace quorvel::files
