#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cloud_local/rules/rule_context.h"
#include "cloud_local/rules/security_rules.h"

namespace quorvel::cloud_local {

// The rules the document library's client relies on, one small rule per collection, picked by
// the document's path:
//   documents/{id}                 owner, collaborators and workspace members; holds protected
//   documents/{id}/**              as the document (editors may write)
//   deleted_documents/{id}         server only
//   user_keys/{uid}                server only (document keys)
//   document_access_events/{id}    append-only, written by the actor
//   document_collaborators/{row}   claimed by the user through a real share or workspace grant
//   shares/{id}, workspaces/{id}   their owner; recipients and members read
//   users/{uid}/**                 that user only
//   any other collection/{id}      the owner named by "userId"
// Everything else, and every request without a signed-in caller, is refused.
class LibraryRules final : public SecurityRules {
public:
    using Rule = std::function<bool(const RuleContext&)>;

    LibraryRules();

    // Adds the rule of a later feature for the paths matching `pattern` ("comments/{id}",
    // "documents/{id}/notes/**"); added rules are tried before the built-in ones, in the order
    // they were added. Throws std::invalid_argument for an empty pattern or segment.
    void add(const std::string& pattern, Rule rule);

    bool allows(const AccessRequest& request, RuleDocuments& documents) const override;

private:
    struct Route {
        std::vector<std::string> pattern;
        Rule rule;
    };

    static Route route(const std::string& pattern, Rule rule);

    std::vector<Route> added_;
    std::vector<Route> builtIn_;
};

}  // namespace quorvel::cloud_local
