#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/future.h"
#include "features/documents/data/repository_result.h"
#include "features/documents/data/trash_purge_outcome.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_type.h"

namespace quorvel::documents {

// The optional arguments of creating a document; each absent one is left to the repository.
struct DocumentCreateOptions {
    std::optional<double> autoProcessConfidence{};
    bool autoProcessed = false;
    std::optional<std::string> category{};
    // An id reserved beforehand (DocumentRepository::reserveDocumentId).
    std::optional<std::string> documentId{};
    std::optional<DocumentMap> extractedData{};
    std::optional<DocumentMap> metadata{};
    std::optional<std::vector<std::uint8_t>> fileBytes{};
    std::optional<std::string> fileNameForWeb{};
    // None: the library root.
    std::optional<std::string> folderId{};
    std::optional<std::vector<std::vector<std::uint8_t>>> imageBytesList{};
    std::optional<std::vector<std::string>> imageNamesForWeb{};
    // Local paths of page images.
    std::optional<std::vector<std::string>> imagePaths{};
    // Local path of the primary file.
    std::optional<std::string> pdfPath{};
    std::optional<std::string> rawText{};
    std::optional<DocumentStatus> status{};
    std::optional<std::vector<std::string>> tags{};

    friend bool operator==(const DocumentCreateOptions&, const DocumentCreateOptions&) = default;
};

// The library operations that DocumentNotifier starts for the screens. DocumentRepository
// implements them; each gives the sentence to show the user as its failure.
class DocumentLibraryOperations {
public:
    virtual ~DocumentLibraryOperations() = default;

    virtual Future<RepositoryResult<Document>> createDocument(std::string title, DocumentType type,
                                                              DocumentCreateOptions options) = 0;
    virtual Future<RepositoryResult<Document>> getDocument(std::string documentId) = 0;
    // Gives the stored document (its updatedAt set to the time of the call).
    virtual Future<RepositoryResult<Document>> updateDocument(Document document) = 0;
    virtual Future<RepositoryResult<void>> restoreDocument(std::string documentId) = 0;
    virtual Future<RepositoryResult<void>> toggleFavorite(std::string documentId, bool isFavorite) = 0;
    // `tags` is the full new list.
    virtual Future<RepositoryResult<void>> updateTags(std::string documentId, std::vector<std::string> tags) = 0;
    // Moves the document to the trash.
    virtual Future<RepositoryResult<void>> deleteDocument(std::string documentId) = 0;
    // Moves them all to the trash; gives the number of ids.
    virtual Future<RepositoryResult<int>> bulkDeleteDocuments(std::vector<std::string> documentIds) = 0;
    // Deletes for good the signed-in user's trash entries older than 30 days; gives the number.
    virtual Future<RepositoryResult<int>> cleanupExpiredTrash() = 0;
    // Deletes for good the whole trash of the signed-in user. Never fails.
    virtual Future<TrashPurgeOutcome> emptyTrashWithOutcome() = 0;
    virtual Future<RepositoryResult<void>> permanentlyDeleteDocument(std::string documentId) = 0;
    // `folderId` none: the library root. Gives the number of ids.
    virtual Future<RepositoryResult<int>> bulkMoveToFolder(std::vector<std::string> documentIds,
                                                           std::optional<std::string> folderId) = 0;

protected:
    DocumentLibraryOperations() = default;
    DocumentLibraryOperations(const DocumentLibraryOperations&) = default;
    DocumentLibraryOperations& operator=(const DocumentLibraryOperations&) = default;
};

}  // namespace quorvel::documents
