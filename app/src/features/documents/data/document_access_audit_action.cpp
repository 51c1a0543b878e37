#include "features/documents/data/document_access_audit_action.h"

#include <array>
#include <utility>

namespace quorvel::documents {

namespace {

constexpr std::array<std::pair<DocumentAccessAction, std::string_view>, 14> kActionNames{{
    {DocumentAccessAction::view, "view"},
    {DocumentAccessAction::download, "download"},
    {DocumentAccessAction::share, "share"},
    {DocumentAccessAction::edit, "edit"},
    {DocumentAccessAction::deleteDocument, "delete"},
    {DocumentAccessAction::restore, "restore"},
    {DocumentAccessAction::sign, "sign"},
    {DocumentAccessAction::exportDocument, "export"},
    {DocumentAccessAction::aiRead, "aiRead"},
    {DocumentAccessAction::workflowRun, "workflowRun"},
    {DocumentAccessAction::permissionChange, "permissionChange"},
    {DocumentAccessAction::create, "create"},
    {DocumentAccessAction::favorite, "favorite"},
    {DocumentAccessAction::move, "move"},
}};

constexpr std::array<std::pair<DocumentAccessOutcome, std::string_view>, 3> kOutcomeNames{{
    {DocumentAccessOutcome::succeeded, "succeeded"},
    {DocumentAccessOutcome::failed, "failed"},
    {DocumentAccessOutcome::denied, "denied"},
}};

}  // namespace

std::string_view documentAccessActionName(DocumentAccessAction action) {
    for (const auto& [value, name] : kActionNames) {
        if (value == action) {
            return name;
        }
    }
    return "view";
}

std::string_view documentAccessOutcomeName(DocumentAccessOutcome outcome) {
    for (const auto& [value, name] : kOutcomeNames) {
        if (value == outcome) {
            return name;
        }
    }
    return "succeeded";
}

std::optional<DocumentAccessAction> documentAccessActionFromName(std::string_view name) {
    for (const auto& [value, known] : kActionNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<DocumentAccessOutcome> documentAccessOutcomeFromName(std::string_view name) {
    for (const auto& [value, known] : kOutcomeNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::documents
