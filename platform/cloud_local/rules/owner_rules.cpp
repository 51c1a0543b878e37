// The rules of records that belong to one user: the access history, each user's own tree and
// records that name their owner in "userId".
#include "cloud_local/rules/library_rule_set.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace quorvel::cloud_local::library_rules {

namespace {

constexpr std::int64_t kAccessEventSchemaVersion = 1;

constexpr std::array<std::string_view, 14> kAccessActions = {
    "view",   "download", "share",      "edit",        "delete",           "restore", "sign",
    "export", "aiRead",   "workflowRun", "permissionChange", "create", "favorite", "move"};
constexpr std::array<std::string_view, 3> kAccessOutcomes = {"succeeded", "failed", "denied"};
constexpr std::array<std::string_view, 10> kAccessEventFields = {
    "schemaVersion", "actorId",   "documentId",    "orgId",          "action",
    "outcome",       "timestamp", "clientTimestamp", "deviceMetadata", "details"};

template <std::size_t N>
bool textIsOneOf(const cloud::CloudValue* value, const std::array<std::string_view, N>& allowed) {
    const std::string* text = textOf(value);
    return text != nullptr && std::find(allowed.begin(), allowed.end(), *text) != allowed.end();
}

template <class T>
bool holds(const cloud::CloudValue* value) {
    return value != nullptr && value->tryAs<T>() != nullptr;
}

bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// One access event as the audit service writes it, by the caller.
bool accessEventValid(const RuleContext& context, const cloud::CloudMap& event) {
    for (const auto& [field, value] : event) {
        if (std::find(kAccessEventFields.begin(), kAccessEventFields.end(), field) == kAccessEventFields.end()) {
            return false;
        }
    }
    const auto* schema = fieldOf(&event, "schemaVersion");
    const std::string* documentId = textOf(fieldOf(&event, "documentId"));
    if (schema == nullptr || !schema->isInteger() || schema->as<std::int64_t>() != kAccessEventSchemaVersion ||
        !textEquals(&event, "actorId", context.uid()) || documentId == nullptr || isBlank(*documentId) ||
        !textIsOneOf(fieldOf(&event, "action"), kAccessActions) ||
        !textIsOneOf(fieldOf(&event, "outcome"), kAccessOutcomes) ||
        !holds<cloud::CloudTimestamp>(fieldOf(&event, "timestamp")) ||
        !holds<cloud::CloudTimestamp>(fieldOf(&event, "clientTimestamp")) ||
        !holds<cloud::CloudMap>(fieldOf(&event, "deviceMetadata"))) {
        return false;
    }
    if (const auto* orgId = fieldOf(&event, "orgId")) {
        const std::string* text = textOf(orgId);
        if (text == nullptr || isBlank(*text)) {
            return false;
        }
    }
    const auto* details = fieldOf(&event, "details");
    return details == nullptr || holds<cloud::CloudMap>(details);
}

// Whether the caller owns the document an event is about.
bool ownsEventDocument(const RuleContext& context, const cloud::CloudMap& event) {
    const std::string* documentId = textOf(fieldOf(&event, "documentId"));
    if (documentId == nullptr || !isUsableDocumentId(*documentId)) {
        return false;
    }
    const auto document = context.documents.read(std::string(kDocuments) + "/" + *documentId);
    return document && textEquals(&*document, "userId", context.uid());
}

}  // namespace

bool accessEventRule(const RuleContext& context) {
    switch (context.kind()) {
        case AccessKind::get:
        case AccessKind::list:
            return context.existing() != nullptr && (textEquals(context.existing(), "actorId", context.uid()) ||
                                                     ownsEventDocument(context, *context.existing()));
        case AccessKind::create:
            return context.incoming() != nullptr && accessEventValid(context, *context.incoming());
        case AccessKind::update:
        case AccessKind::remove:
            // The history is append-only.
            return false;
    }
    return false;
}

bool userTreeRule(const RuleContext& context) {
    return context.segments[1] == context.uid();
}

bool ownerFieldRule(const RuleContext& context) {
    const bool ownsExisting = textEquals(context.existing(), "userId", context.uid());
    const bool ownsIncoming = textEquals(context.incoming(), "userId", context.uid());
    switch (context.kind()) {
        case AccessKind::get:
        case AccessKind::list:
        case AccessKind::remove:
            return ownsExisting;
        case AccessKind::create:
            return ownsIncoming;
        case AccessKind::update:
            return ownsExisting && ownsIncoming;
    }
    return false;
}

}  // namespace quorvel::cloud_local::library_rules
