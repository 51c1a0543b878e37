#pragma once

// What the offline queue needs of the document library. The library (its repository and its
// offline document cache) implements this port; FakeOfflineDocumentLibrary serves the tests.

#include "core/async/future.h"
#include "core/async/stream.h"
#include "core/offline_queue/local_document_sync.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// The states of a library document; only localOnly matters to the queue.
enum class CachedDocumentStatus { pending, processing, analyzed, completed, failed, localOnly };

// A document kept in the offline cache, as far as the queue reads it.
struct CachedDocument {
    std::string id;
    CachedDocumentStatus status = CachedDocumentStatus::pending;
    // A JSON object, or null when the document has no metadata.
    nlohmann::json metadata;
};

// The metadata key the library sets when the cloud refused a local copy.
inline constexpr const char* kCloudSyncRefusedKey = "cloudSyncRefused";

class OfflineDocumentLibrary {
public:
    virtual ~OfflineDocumentLibrary() = default;

    // The signed-in user's id, or nothing.
    virtual std::optional<std::string> currentUserId() const = 0;

    // Every document the offline cache holds for the user.
    virtual Future<std::vector<CachedDocument>> cachedDocuments(const std::string& userId) = 0;

    // Tries to bring a locally kept document into the cloud.
    virtual Future<LocalDocumentSync> syncLocalDocument(const std::string& documentId) = 0;

    // A broadcast stream of document ids: one each time the local copies of a deleted document
    // have been removed.
    virtual Stream<std::string> localCopiesRemoved() = 0;
};

}  // namespace quorvel
