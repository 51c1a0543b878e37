#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_value.h"
#include "cloud_local/core/request_auth.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud_local {

// What a request does to one document, as the server's rules see it.
enum class AccessKind { get, list, create, update, remove };

struct AccessRequest {
    AccessKind kind = AccessKind::get;
    // The document's path ("documents/d1", "users/u1/settings/s").
    std::string path;
    // The signed-in user; nothing for a request without a valid token.
    std::optional<RequestAuth> auth;
    // The document as stored (resource.data); null when it does not exist.
    const cloud::CloudMap* existing = nullptr;
    // create and update: the document as the write would leave it (request.resource.data).
    const cloud::CloudMap* incoming = nullptr;
    // The server's time of the request.
    WallClock::TimePoint time;
};

// The rules' view of other documents (get() and exists() in the hosted rules language): the
// stored state inside the request's own database transaction, before its writes.
class RuleDocuments {
public:
    virtual ~RuleDocuments() = default;
    virtual std::optional<cloud::CloudMap> read(std::string_view path) = 0;
};

// The server-side rules of the document database. A query is allowed when every document it
// returns is (AccessKind::list); a write batch when each of its writes is. Requests of the
// server itself (Caller::server()) never reach the rules.
class SecurityRules {
public:
    virtual ~SecurityRules() = default;
    virtual bool allows(const AccessRequest& request, RuleDocuments& documents) const = 0;
};

// Rules that allow everything, for tests of the database mechanics.
class OpenRules final : public SecurityRules {
public:
    bool allows(const AccessRequest&, RuleDocuments&) const override { return true; }
};

}  // namespace quorvel::cloud_local
