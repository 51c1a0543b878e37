// The rules of library documents and of what lies below them (versions...).
#include "cloud_local/rules/library_rule_set.h"

#include <string>

namespace quorvel::cloud_local::library_rules {

namespace {

constexpr std::string_view kOwnerField = "userId";
constexpr std::string_view kTrashField = "isDeleted";
constexpr std::string_view kWorkspaceIdsField = "workspaceIds";
// Set by the server or by organisation administrators only.
constexpr std::string_view kHoldField = "hold";
constexpr std::string_view kRetentionField = "retention";
// Holds the owner keeps in the document's metadata.
constexpr std::string_view kMetadataField = "metadata";
constexpr std::string_view kLegalHoldKey = "legalHold";
constexpr std::string_view kImmutableArchiveKey = "immutableArchive";

enum class Access { none, viewer, editor, owner };

std::string pathOf(std::string_view collection, std::string_view id) {
    std::string path(collection);
    path += '/';
    path += id;
    return path;
}

// The role of the caller's collaborator row for the document, when the row is the caller's and
// names the document's owner.
Access collaboratorAccess(const RuleContext& context, std::string_view documentId, const std::string& owner) {
    const std::string rowId = std::string(documentId) + "_" + context.uid();
    if (!isUsableDocumentId(rowId)) {
        return Access::none;
    }
    const auto row = context.documents.read(pathOf(kCollaborators, rowId));
    if (!row || !textEquals(&*row, "uid", context.uid()) || !textEquals(&*row, "documentId", documentId) ||
        !textEquals(&*row, "ownerUid", owner)) {
        return Access::none;
    }
    if (textEquals(&*row, "role", "editor")) {
        return Access::editor;
    }
    return textEquals(&*row, "role", "viewer") ? Access::viewer : Access::none;
}

// Whether a workspace the document is filed into counts the caller as a member and holds the
// document.
bool workspaceMemberOf(const RuleContext& context, std::string_view documentId, const cloud::CloudMap& document) {
    const auto* ids = fieldOf(&document, kWorkspaceIdsField);
    const auto* list = ids == nullptr ? nullptr : ids->tryAs<cloud::CloudArray>();
    if (list == nullptr) {
        return false;
    }
    std::size_t lookups = 0;
    for (const cloud::CloudValue& item : *list) {
        const std::string* workspaceId = item.tryAs<std::string>();
        if (workspaceId == nullptr || !isUsableDocumentId(*workspaceId)) {
            continue;
        }
        if (lookups++ == kMaxWorkspaceLookups) {
            return false;
        }
        const auto workspace = context.documents.read(pathOf(kWorkspaces, *workspaceId));
        if (workspace && arrayHoldsText(fieldOf(&*workspace, "memberUids"), context.uid()) &&
            arrayHoldsText(fieldOf(&*workspace, "documentIds"), documentId)) {
            return true;
        }
    }
    return false;
}

Access accessTo(const RuleContext& context, std::string_view documentId, const cloud::CloudMap& document) {
    const std::string* owner = textOf(fieldOf(&document, kOwnerField));
    if (owner == nullptr || owner->empty()) {
        return Access::none;
    }
    if (*owner == context.uid()) {
        return Access::owner;
    }
    const Access collaborator = collaboratorAccess(context, documentId, *owner);
    if (collaborator != Access::none) {
        return collaborator;
    }
    return workspaceMemberOf(context, documentId, document) ? Access::viewer : Access::none;
}

bool holdActive(const cloud::CloudMap& document, WallClock::TimePoint time) {
    if (isTrue(fieldOf(&document, kHoldField, "active")) || isTrue(fieldOf(&document, kMetadataField, kLegalHoldKey)) ||
        isTrue(fieldOf(&document, kMetadataField, kImmutableArchiveKey))) {
        return true;
    }
    const auto retainUntil = timeOf(fieldOf(&document, kRetentionField, "retainUntil"));
    return retainUntil && *retainUntil > cloud::CloudTimestamp::fromTimePoint(time);
}

// Holds and retention: the server's fields never change through a client, the owner's flags
// only by the owner while nothing holds the document, and nothing held goes to the trash.
bool holdsRespected(const RuleContext& context, const cloud::CloudMap& before, const cloud::CloudMap& after,
                    bool byOwner) {
    if (!fieldUnchanged(&before, &after, kHoldField) || !fieldUnchanged(&before, &after, kRetentionField)) {
        return false;
    }
    const bool held = holdActive(before, context.request.time);
    const bool flagsUnchanged = fieldUnchanged(&before, &after, kMetadataField, kLegalHoldKey) &&
                                fieldUnchanged(&before, &after, kMetadataField, kImmutableArchiveKey);
    if (!flagsUnchanged && (held || !byOwner)) {
        return false;
    }
    const bool intoTrash = isTrue(fieldOf(&after, kTrashField)) && !isTrue(fieldOf(&before, kTrashField));
    return !(intoTrash && held);
}

bool createAllowed(const RuleContext& context, std::string_view documentId) {
    const cloud::CloudMap* incoming = context.incoming();
    if (incoming == nullptr || !textEquals(incoming, kOwnerField, context.uid())) {
        return false;
    }
    if (fieldOf(incoming, kHoldField) != nullptr || fieldOf(incoming, kRetentionField) != nullptr) {
        return false;
    }
    // A permanently deleted id stays deleted: the client learns so from the refusal.
    return !context.documents.read(pathOf(kTombstones, documentId));
}

bool updateAllowed(const RuleContext& context, std::string_view documentId) {
    const cloud::CloudMap* existing = context.existing();
    const cloud::CloudMap* incoming = context.incoming();
    if (existing == nullptr || incoming == nullptr || !fieldUnchanged(existing, incoming, kOwnerField)) {
        return false;
    }
    const Access access = accessTo(context, documentId, *existing);
    if (access != Access::owner && access != Access::editor) {
        return false;
    }
    // Only the owner files a document into workspaces, which lets their members in.
    if (access == Access::editor && !fieldUnchanged(existing, incoming, kWorkspaceIdsField)) {
        return false;
    }
    return holdsRespected(context, *existing, *incoming, access == Access::owner);
}

}  // namespace

bool documentRule(const RuleContext& context) {
    const std::string_view documentId = context.segments[1];
    switch (context.kind()) {
        case AccessKind::get:
        case AccessKind::list:
            // A missing document is refused too, as the hosted rules refuse it.
            return context.existing() != nullptr && accessTo(context, documentId, *context.existing()) != Access::none;
        case AccessKind::create:
            return createAllowed(context, documentId);
        case AccessKind::update:
            return updateAllowed(context, documentId);
        case AccessKind::remove:
            // Permanent deletion is the server's callable.
            return false;
    }
    return false;
}

bool documentChildRule(const RuleContext& context) {
    const std::string_view documentId = context.segments[1];
    const auto parent = context.documents.read(pathOf(kDocuments, documentId));
    if (!parent) {
        return false;
    }
    const Access access = accessTo(context, documentId, *parent);
    if (context.isRead()) {
        return access != Access::none;
    }
    return access == Access::owner || access == Access::editor;
}

}  // namespace quorvel::cloud_local::library_rules
