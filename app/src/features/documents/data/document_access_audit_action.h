#pragma once

#include <optional>
#include <string_view>

namespace quorvel::documents {

// What a person did with a library document. The cloud record and the outbox store the name
// (documentAccessActionName): "view", "download", "share", "edit", "delete", "restore", "sign",
// "export", "aiRead", "workflowRun", "permissionChange", "create", "favorite", "move". The two
// whose names are C++ keywords are spelled deleteDocument ("delete") and exportDocument ("export").
enum class DocumentAccessAction {
    view,
    download,
    share,
    edit,
    deleteDocument,
    restore,
    sign,
    exportDocument,
    aiRead,
    workflowRun,
    permissionChange,
    create,
    favorite,
    move,
};

// How the access went. The service itself always records succeeded; the others come from records
// written by other parties. Names: "succeeded", "failed", "denied".
enum class DocumentAccessOutcome { succeeded, failed, denied };

std::string_view documentAccessActionName(DocumentAccessAction action);
std::string_view documentAccessOutcomeName(DocumentAccessOutcome outcome);
// The value of that stored name; none for any other text.
std::optional<DocumentAccessAction> documentAccessActionFromName(std::string_view name);
std::optional<DocumentAccessOutcome> documentAccessOutcomeFromName(std::string_view name);

}  // namespace quorvel::documents
