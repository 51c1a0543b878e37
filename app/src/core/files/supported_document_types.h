#pragma once

// The extension lists of the document types the application opens. The document source picker,
// library import, workspace upload, vault save, the supported-formats list and the help catalog
// all filter by them. The same lists sort a path, an address or a MIME type into the four kinds
// that decide which tool opens it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::files {

// `office` is every document the document and text tools open: office formats, the sealed
// envelope, plain and structured text, program source.
enum class DocumentFileKind : std::uint8_t { pdf, image, office, unsupported };

class SupportedDocumentTypes {
public:
    // Every extension the document tools open, lower case without the dot, each once, in this
    // order: "pdf", the image extensions, then the office and text extensions. Archives and
    // media are not among them. A new list on every call.
    static std::vector<std::string> allExtensions();

    // allExtensions(), then the formats only the universal reader opens (vector images, design
    // files, archives, video, audio, e-mail, e-books and OpenDocument). A new list on every call.
    static std::vector<std::string> readerExtensions();

    // After leading white space, and in any letter case: "http://", "https://" or "content://".
    static bool isUrlReference(std::string_view text);

    // The trimmed text after its last "/" or "\" (the whole text when it has neither); for an
    // address, the query and fragment are cut first.
    static std::string fileNameOf(std::string_view pathOrAddress);

    // The lower-cased text after the file name's last "."; empty when there is no "." or it is
    // the last character.
    static std::string extensionOf(std::string_view pathOrAddress);

    // The whole file name, in any letter case, is one that names a text file without a useful
    // extension (Makefile, Dockerfile, .bashrc, Cargo.lock...): the file type registry's
    // file-name entries.
    static bool isPlainTextFileName(std::string_view pathOrAddress);

    static DocumentFileKind kindForExtension(std::string_view extension);
    // `office` for a text file name, else by extension.
    static DocumentFileKind kindForPath(std::string_view pathOrAddress);
    // Trimmed, any letter case: "application/pdf", any "image/" type, the office types, any
    // "text/" type and the structured text types (compared whole, so parameters after ";"
    // make them unsupported).
    static DocumentFileKind kindForMimeType(std::string_view mimeType);
};

}  // namespace quorvel::files
