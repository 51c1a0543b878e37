#pragma once

#include <cstddef>

#include "cloud_local/database/server_database.h"
#include "cloud_local/functions/callable_registry.h"
#include "cloud_local/storage/blob_store.h"

namespace quorvel::cloud_local {

// The server function "permanentlyDeleteDocuments": deletes documents of the caller's trash for
// good. Request {"documentIds": [...]} (at most kMaxIds); answer {"results": [{"documentId",
// "status", "reason"?}, ...]}, one entry per distinct id in request order. Status "deleted",
// "not_found", "refused" (reason "not_owner", "organization_hold", "personal_hold", "retention"
// or "not_in_trash") or "failed". The server checks everything again itself: clients may be old
// or hostile.
//
// Deleting one document removes every stored object under users/<owner>/documents/<id>/, the
// records of its sub-collections, the record itself, and writes the tombstone
// "deleted_documents/<id>" that keeps the id from being created again. Fails "unauthenticated"
// without a signed-in caller and "invalid-argument" for a malformed request.
class PermanentDeleteFunction {
public:
    static constexpr const char* kName = "permanentlyDeleteDocuments";
    static constexpr std::size_t kMaxIds = 100;

    static void registerIn(CallableRegistry& registry, ServerDatabase& documents, BlobStore& blobs,
                           Scheduler& scheduler);
};

}  // namespace quorvel::cloud_local
