#include "features/documents/domain/document_server_state_watch.h"

#include <string>

#include "features/documents/domain/document.h"

namespace quorvel::documents {

Stream<DocumentServerState> watchDocumentServerState(cloud::DocumentDatabase& database, std::string_view documentId) {
    const cloud::DocumentReference reference =
        cloud::CollectionReference(std::string(Document::kCollection)).doc(documentId);
    return database.snapshots(reference).map([](const cloud::CloudDocumentSnapshot& snapshot) {
        return DocumentServerState::fromData(snapshot.exists ? &snapshot.data.get() : nullptr);
    });
}

}  // namespace quorvel::documents
