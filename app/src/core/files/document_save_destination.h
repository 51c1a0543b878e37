#pragma once

// Where an edited document is written when the user saves: back into the file it was opened
// from, into a download, into the cloud library, or nowhere (with the reason shown to the user).
// The viewer's save destination resolver picks one per document; the document agent builds
// cloud destinations for the PDF editor it opens.

#include <optional>
#include <ostream>
#include <string>

namespace quorvel::files {

enum class DocumentSaveDestinationKind { originalFile, download, cloud, none };

class DocumentSaveDestination {
public:
    // The file on the device that is written back.
    static DocumentSaveDestination originalFile(std::string path);
    // A new download under this file name.
    static DocumentSaveDestination download(std::string fileName);
    // The library document `documentId`, saved under this file name.
    static DocumentSaveDestination cloud(std::string documentId, std::string fileName);
    // Saving back is not possible; `reason` tells the user why. Kind none.
    static DocumentSaveDestination unavailable(std::string reason);

    DocumentSaveDestinationKind kind() const { return kind_; }
    const std::optional<std::string>& path() const { return path_; }
    const std::optional<std::string>& fileName() const { return fileName_; }
    const std::optional<std::string>& documentId() const { return documentId_; }
    const std::optional<std::string>& reason() const { return reason_; }

    // "DocumentSaveDestination(→path)", "(⤓fileName)", "(☁documentId/fileName)" or
    // "(none: reason)".
    std::string toString() const;

    friend bool operator==(const DocumentSaveDestination&, const DocumentSaveDestination&) = default;

private:
    explicit DocumentSaveDestination(DocumentSaveDestinationKind kind) : kind_(kind) {}

    DocumentSaveDestinationKind kind_;
    std::optional<std::string> path_;
    std::optional<std::string> fileName_;
    std::optional<std::string> documentId_;
    std::optional<std::string> reason_;
};

// Prints toString(), for test failure messages.
std::ostream& operator<<(std::ostream& out, const DocumentSaveDestination& destination);

}  // namespace quorvel::files
