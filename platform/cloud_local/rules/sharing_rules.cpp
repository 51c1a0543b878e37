// The rules of sharing: share records, workspaces and the collaborator rows they entitle.
#include "cloud_local/rules/library_rule_set.h"

#include <string>

namespace quorvel::cloud_local::library_rules {

namespace {

std::string pathOf(std::string_view collection, std::string_view id) {
    std::string path(collection);
    path += '/';
    path += id;
    return path;
}

// An active share of the document addressed to the caller's e-mail by the row's owner; the
// editor role needs an "edit" share.
bool shareEntitles(const RuleContext& context, const cloud::CloudMap& row, const std::string& documentId,
                   const std::string& ownerUid) {
    const std::string* shareId = textOf(fieldOf(&row, "shareId"));
    if (shareId == nullptr || !isUsableDocumentId(*shareId) || fieldOf(&row, "workspaceId") != nullptr) {
        return false;
    }
    const auto share = context.documents.read(pathOf(kShares, *shareId));
    if (!share || !callerEmailIs(context, fieldOf(&*share, "sharedWithEmail")) ||
        !textEquals(&*share, "documentId", documentId) || !textEquals(&*share, "status", "active") ||
        !textEquals(&*share, "ownerUserId", ownerUid)) {
        return false;
    }
    return !textEquals(&row, "role", "editor") || textEquals(&*share, "permission", "edit");
}

// A workspace with the caller as member that holds the document, added by its owner, and that
// the owner filed the document into.
bool workspaceEntitles(const RuleContext& context, const cloud::CloudMap& row, const cloud::CloudMap& document,
                       const std::string& documentId, const std::string& ownerUid) {
    const std::string* workspaceId = textOf(fieldOf(&row, "workspaceId"));
    if (workspaceId == nullptr || !isUsableDocumentId(*workspaceId) || fieldOf(&row, "shareId") != nullptr) {
        return false;
    }
    if (!arrayHoldsText(fieldOf(&document, "workspaceIds"), *workspaceId)) {
        return false;
    }
    const auto workspace = context.documents.read(pathOf(kWorkspaces, *workspaceId));
    if (!workspace || !arrayHoldsText(fieldOf(&*workspace, "memberUids"), context.uid()) ||
        !arrayHoldsText(fieldOf(&*workspace, "documentIds"), documentId)) {
        return false;
    }
    const auto* entries = fieldOf(&*workspace, "documents");
    const auto* list = entries == nullptr ? nullptr : entries->tryAs<cloud::CloudArray>();
    if (list == nullptr) {
        return false;
    }
    for (const cloud::CloudValue& item : *list) {
        const auto* entry = item.tryAs<cloud::CloudMap>();
        if (entry == nullptr || !textEquals(entry, "documentId", documentId)) {
            continue;
        }
        // The first entry of the document decides, as the client reads it.
        const cloud::CloudValue* named = fieldOf(entry, "ownerUid");
        if (named == nullptr) {
            named = fieldOf(entry, "addedByUid");
        }
        const std::string* text = textOf(named);
        return text != nullptr && *text == ownerUid;
    }
    return false;
}

// The row the caller writes for themselves: its id, its fields and the grant it names.
bool collaboratorRowValid(const RuleContext& context, const cloud::CloudMap& row) {
    const std::string* documentId = textOf(fieldOf(&row, "documentId"));
    const std::string* ownerUid = textOf(fieldOf(&row, "ownerUid"));
    if (documentId == nullptr || ownerUid == nullptr || ownerUid->empty() || !isUsableDocumentId(*documentId) ||
        !textEquals(&row, "uid", context.uid()) || context.segments[1] != *documentId + "_" + context.uid()) {
        return false;
    }
    if (!textEquals(&row, "role", "editor") && !textEquals(&row, "role", "viewer")) {
        return false;
    }
    // The owner the row names must be the document's.
    const auto document = context.documents.read(pathOf(kDocuments, *documentId));
    if (!document || !textEquals(&*document, "userId", *ownerUid)) {
        return false;
    }
    if (textEquals(&row, "source", "share")) {
        return shareEntitles(context, row, *documentId, *ownerUid);
    }
    if (textEquals(&row, "source", "workspace")) {
        return workspaceEntitles(context, row, *document, *documentId, *ownerUid);
    }
    return false;
}

bool isRowPartner(const RuleContext& context, const cloud::CloudMap* row) {
    return textEquals(row, "uid", context.uid()) || textEquals(row, "ownerUid", context.uid());
}

}  // namespace

bool collaboratorRule(const RuleContext& context) {
    switch (context.kind()) {
        case AccessKind::get:
        case AccessKind::list: {
            if (context.existing() != nullptr) {
                return isRowPartner(context, context.existing());
            }
            // The caller may learn that their own row is missing.
            const std::string_view rowId = context.segments[1];
            const std::string suffix = "_" + context.uid();
            return rowId.size() > suffix.size() && rowId.ends_with(suffix);
        }
        case AccessKind::create:
        case AccessKind::update:
            if (context.existing() != nullptr && !textEquals(context.existing(), "uid", context.uid())) {
                return false;
            }
            return context.incoming() != nullptr && collaboratorRowValid(context, *context.incoming());
        case AccessKind::remove:
            return context.existing() != nullptr && isRowPartner(context, context.existing());
    }
    return false;
}

bool shareRule(const RuleContext& context) {
    const bool ownsExisting = textEquals(context.existing(), "ownerUserId", context.uid());
    const bool ownsIncoming = textEquals(context.incoming(), "ownerUserId", context.uid());
    switch (context.kind()) {
        case AccessKind::get:
        case AccessKind::list:
            return ownsExisting || (context.existing() != nullptr &&
                                    callerEmailIs(context, fieldOf(context.existing(), "sharedWithEmail")));
        case AccessKind::create:
            return ownsIncoming;
        case AccessKind::update:
            return ownsExisting && ownsIncoming;
        case AccessKind::remove:
            return ownsExisting;
    }
    return false;
}

bool workspaceRule(const RuleContext& context) {
    // The workspace's owner is named by "ownerUid", as in its document entries.
    const bool ownsExisting = textEquals(context.existing(), "ownerUid", context.uid());
    const bool ownsIncoming = textEquals(context.incoming(), "ownerUid", context.uid());
    switch (context.kind()) {
        case AccessKind::get:
        case AccessKind::list:
            return ownsExisting || arrayHoldsText(fieldOf(context.existing(), "memberUids"), context.uid());
        case AccessKind::create:
            return ownsIncoming;
        case AccessKind::update:
            return ownsExisting && ownsIncoming;
        case AccessKind::remove:
            return ownsExisting;
    }
    return false;
}

}  // namespace quorvel::cloud_local::library_rules
