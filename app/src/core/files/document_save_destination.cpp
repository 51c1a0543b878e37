#include "core/files/document_save_destination.h"

#include <utility>

namespace quorvel::files {

DocumentSaveDestination DocumentSaveDestination::originalFile(std::string path) {
    DocumentSaveDestination destination(DocumentSaveDestinationKind::originalFile);
    destination.path_ = std::move(path);
    return destination;
}

DocumentSaveDestination DocumentSaveDestination::download(std::string fileName) {
    DocumentSaveDestination destination(DocumentSaveDestinationKind::download);
    destination.fileName_ = std::move(fileName);
    return destination;
}

DocumentSaveDestination DocumentSaveDestination::cloud(std::string documentId, std::string fileName) {
    DocumentSaveDestination destination(DocumentSaveDestinationKind::cloud);
    destination.documentId_ = std::move(documentId);
    destination.fileName_ = std::move(fileName);
    return destination;
}

DocumentSaveDestination DocumentSaveDestination::unavailable(std::string reason) {
    DocumentSaveDestination destination(DocumentSaveDestinationKind::none);
    destination.reason_ = std::move(reason);
    return destination;
}

std::string DocumentSaveDestination::toString() const {
    const std::string prefix = "DocumentSaveDestination(";
    switch (kind_) {
    case DocumentSaveDestinationKind::originalFile:
        return prefix + "\u2192" + path_.value_or("") + ")";
    case DocumentSaveDestinationKind::download:
        return prefix + "\u2913" + fileName_.value_or("") + ")";
    case DocumentSaveDestinationKind::cloud:
        return prefix + "\u2601" + documentId_.value_or("") + "/" + fileName_.value_or("") + ")";
    case DocumentSaveDestinationKind::none:
        break;
    }
    return prefix + "none: " + reason_.value_or("") + ")";
}

std::ostream& operator<<(std::ostream& out, const DocumentSaveDestination& destination) {
    return out << destination.toString();
}

}  // namespace quorvel::files
