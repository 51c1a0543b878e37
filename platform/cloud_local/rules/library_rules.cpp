#include "cloud_local/rules/library_rules.h"

#include <stdexcept>
#include <utility>

#include "cloud_local/rules/library_rule_set.h"

namespace quorvel::cloud_local {

namespace {

bool refuse(const RuleContext&) {
    return false;
}

}  // namespace

LibraryRules::LibraryRules() {
    using namespace library_rules;
    // First match wins; the owner rule catches every other top-level collection.
    builtIn_ = {
        route("users/{uid}", userTreeRule),
        route("users/{uid}/**", userTreeRule),
        route("documents/{id}", checkoutLockRule),
        route("documents/{id}/**", documentChildRule),
        route("deleted_documents/{id}", refuse),
        route("user_keys/{uid}", refuse),
        route("document_access_events/{id}", accessEventRule),
        route("document_collaborators/{row}", collaboratorRule),
        route("shares/{id}", shareRule),
        route("public_shares/{id}", publicShareRule),
        route("workspaces/{id}", workspaceRule),
        route("folders/{id}", ownerFieldRule),
        route("search_index/{id}", ownerFieldRule),
        route("doc_embeddings/{id}", ownerFieldRule),
        route("{collection}/{id}", ownerFieldRule),
    };
}

LibraryRules::Route LibraryRules::route(const std::string& pattern, Rule rule) {
    const auto segments = splitRulePath(pattern);
    if (!segments) {
        throw std::invalid_argument("rule pattern with an empty segment: " + pattern);
    }
    return Route{std::vector<std::string>(segments->begin(), segments->end()), std::move(rule)};
}

void LibraryRules::add(const std::string& pattern, Rule rule) {
    added_.push_back(route(pattern, std::move(rule)));
}

bool LibraryRules::allows(const AccessRequest& request, RuleDocuments& documents) const {
    if (!request.auth) {
        return false;
    }
    auto segments = splitRulePath(request.path);
    if (!segments || segments->size() % 2 != 0) {
        return false;
    }
    const RuleContext context{request, documents, *request.auth, std::move(*segments)};
    for (const auto* routes : {&added_, &builtIn_}) {
        for (const Route& candidate : *routes) {
            if (matchesRulePattern(context.segments, candidate.pattern)) {
                return candidate.rule(context);
            }
        }
    }
    return false;
}

}  // namespace quorvel::cloud_local
