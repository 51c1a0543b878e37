#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_value.h"
#include "cloud_local/core/email_address.h"
#include "cloud_local/core/request_auth.h"
#include "cloud_local/rules/security_rules.h"

namespace quorvel::cloud_local {

// One request as a rule function sees it: the request, the stored state of other documents,
// the caller (rules only run for signed-in callers) and the path cut into segments.
struct RuleContext {
    const AccessRequest& request;
    RuleDocuments& documents;
    const RequestAuth& auth;
    std::vector<std::string_view> segments;

    AccessKind kind() const { return request.kind; }
    bool isRead() const { return request.kind == AccessKind::get || request.kind == AccessKind::list; }
    const cloud::CloudMap* existing() const { return request.existing; }
    const cloud::CloudMap* incoming() const { return request.incoming; }
    const std::string& uid() const { return auth.uid; }
};

// Path segments of "a/b/c"; nothing for an empty path or one with an empty segment.
std::optional<std::vector<std::string_view>> splitRulePath(std::string_view path);

// Whether `segments` match a pattern of literal segments, "{name}" (any one segment) and a
// final "**" (one or more further segments).
bool matchesRulePattern(const std::vector<std::string_view>& segments, const std::vector<std::string>& pattern);

// Whether `id` can name a document: not empty, no "/", not "." or "..", not "__…__", at most
// kMaxDocumentIdBytes bytes. Rules only build paths from ids that pass.
inline constexpr std::size_t kMaxDocumentIdBytes = 1500;
bool isUsableDocumentId(std::string_view id);

// Field readers; each takes a null map as "no document".
const cloud::CloudValue* fieldOf(const cloud::CloudMap* data, std::string_view field);
const cloud::CloudValue* fieldOf(const cloud::CloudMap* data, std::string_view field, std::string_view inner);
const std::string* textOf(const cloud::CloudValue* value);
// Whether the text field holds exactly `expected`.
bool textEquals(const cloud::CloudMap* data, std::string_view field, std::string_view expected);
// Exactly boolean true.
bool isTrue(const cloud::CloudValue* value);
// Whether the value is an array holding the text `element`.
bool arrayHoldsText(const cloud::CloudValue* value, std::string_view element);
// Whether `field` is the same in both (both absent counts as the same).
bool fieldUnchanged(const cloud::CloudMap* before, const cloud::CloudMap* after, std::string_view field);
bool fieldUnchanged(const cloud::CloudMap* before, const cloud::CloudMap* after, std::string_view field,
                    std::string_view inner);
// A stored point in time: a timestamp, or its text form (with a zone, or a bare date or
// date-time taken as UTC); nothing for anything else.
std::optional<cloud::CloudTimestamp> timeOf(const cloud::CloudValue* value);

// Whether the caller's e-mail is `stored` (a text value); never for a caller without e-mail.
bool callerEmailIs(const RuleContext& context, const cloud::CloudValue* stored);

}  // namespace quorvel::cloud_local
