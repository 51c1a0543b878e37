#pragma once

#include "cloud_local/rules/rule_context.h"

// The rule of each collection of the document library (used by LibraryRules).
namespace quorvel::cloud_local::library_rules {

// Collections whose rules look at each other.
inline constexpr std::string_view kDocuments = "documents";
inline constexpr std::string_view kTombstones = "deleted_documents";
inline constexpr std::string_view kCollaborators = "document_collaborators";
inline constexpr std::string_view kShares = "shares";
inline constexpr std::string_view kWorkspaces = "workspaces";

// At most this many workspaces are looked up for one request (the hosted rules language caps
// the documents one request may read, too).
inline constexpr std::size_t kMaxWorkspaceLookups = 10;

bool documentRule(const RuleContext& context);
bool documentChildRule(const RuleContext& context);
bool accessEventRule(const RuleContext& context);
bool collaboratorRule(const RuleContext& context);
bool shareRule(const RuleContext& context);
bool workspaceRule(const RuleContext& context);
bool userTreeRule(const RuleContext& context);
// The document belongs to the user named by its "userId".
bool ownerFieldRule(const RuleContext& context);

// Check-out lock fields of "documents" change only as the lock's holder or the document's owner
// may change them; the rest is documentRule's.
bool checkoutLockRule(const RuleContext& context);
// The server-only records of public share links.
bool publicShareRule(const RuleContext& context);

}  // namespace quorvel::cloud_local::library_rules
