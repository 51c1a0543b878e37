#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cloud/cloud_snapshot.h"

namespace quorvel::documents {

// Where the repository's reads hand records whose searchable text must be rebuilt ("textNeedsReindex"
// true). Both are optional; an empty one drops the request.
struct RepositoryTextReindexHooks {
    // The raw records of an authoritative live-list result and the signed-in user's id; the hook
    // picks the flagged records the user owns that are not in the trash.
    std::function<void(const std::vector<cloud::CloudDocumentSnapshot>& records, const std::string& userId)>
        reindexFlagged;
    // One flagged document of the user, read authoritatively.
    std::function<void(const std::string& documentId)> scheduleReindex;
};

}  // namespace quorvel::documents
