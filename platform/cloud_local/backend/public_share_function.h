#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel::cloud_local {

class LocalCloudServer;

// The server functions of public document links.
//
// "createPublicDocumentShare" {"documentId", "ttlDays"}: the document's owner publishes a
// read-only link that lives ttlDays days (1 to kMaxTtlDays); the answer is {"shareId", "url",
// "expiresAt"}. The link is kept in the server-only record "public_shares/<shareId>".
// Refusals carry {"reason": ...} in their details: "unauthenticated"; "invalid-argument";
// "not-found" ("document_not_found", also for a document in the trash); "permission-denied"
// ("not_owner", or for an organisation's document "organization_access" when the caller is no
// member and "policy_blocks_links" when the organisation turned links off);
// "failed-precondition" ("organization_lookup_failed") when the organisation's record is missing.
//
// "getPublicDocumentShare" {"shareId"}: for anyone, also signed out; counts one view and answers
// what the public viewer shows. Its file addresses are share downloads ("/share/<shareId>/<token>"
// on the download server) that serve whatever is stored at the document's paths at the time of
// the request and stop with the share: 410 once it expired, 404 once the share or its document
// is gone. Refusals: "invalid-argument"; "not-found" with "not_found", "expired" or
// "document_unavailable".
class PublicShareFunction {
public:
    static constexpr const char* kCreateName = "createPublicDocumentShare";
    static constexpr const char* kGetName = "getPublicDocumentShare";
    static constexpr std::string_view kCollection = "public_shares";
    static constexpr std::string_view kOrganizations = "organizations";
    // The public address of a link is this followed by the share id.
    static constexpr std::string_view kLinkPrefix = "quorvel://public-document/";
    static constexpr std::int64_t kMaxTtlDays = 365;
    static constexpr std::string_view kDefaultTitle = "Quorvel document";

    // Adds both functions to the server's registry and arms the expiry of the share downloads
    // already stored. The handlers keep a reference to `server` (they are destroyed with it).
    static void registerIn(LocalCloudServer& server);
};

}  // namespace quorvel::cloud_local
