#include "app/no_local_document_library.h"

namespace quorvel::app {

Future<std::vector<CachedDocument>> NoLocalDocumentLibrary::cachedDocuments(const std::string& /*userId*/) {
    return makeReadyFuture(scheduler_, std::vector<CachedDocument>());
}

Future<LocalDocumentSync> NoLocalDocumentLibrary::syncLocalDocument(const std::string& /*documentId*/) {
    return makeReadyFuture(scheduler_, LocalDocumentSync::nothingToSync);
}

}  // namespace quorvel::app
