#pragma once

#include <string_view>

namespace quorvel {

// What an attempt to bring a locally kept document into the cloud came to.
enum class LocalDocumentSync {
    // The document is in the cloud: uploaded now, or already there.
    synced,
    // Not possible now (cloud features blocked, no or an anonymous user, cloud unreachable,
    // or the upload failed); try again later.
    retryLater,
    // Deleted from the account on another device; the local copy stays and is marked so.
    refused,
    // Neither a local nor a cloud copy is left.
    nothingToSync,
};

std::string_view localDocumentSyncName(LocalDocumentSync sync);

}  // namespace quorvel
