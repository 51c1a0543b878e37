#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "features/documents/domain/document_type.h"

// The persisted form of one document's change in an organize step, kept inside the library
// organizer's undo records (each record's "entries" list) so that the step can be undone.
namespace quorvel::documents::organize {

// The organisable fields of a document at one moment. (Not the library state holder's
// DocumentState, which lives one namespace up.)
struct DocumentState {
    std::string title{};
    // None: the library root.
    std::optional<std::string> folderId{};
    DocumentType type = DocumentType::other;

    // {"title", "folderId" (text or null, always written), "type" (the type's name)}.
    nlohmann::ordered_json toJson() const;
    // Lenient, never throws: none unless `value` is a map whose "title" is text; a "folderId"
    // counts only as non-empty text; a "type" that names no DocumentType reads as other.
    static std::optional<DocumentState> fromJson(const nlohmann::json& value);
    static std::optional<DocumentState> fromJson(const nlohmann::ordered_json& value);

    friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

struct OrganizeUndoEntry {
    // The document id.
    std::string id{};
    DocumentState before{};
    DocumentState after{};

    // {"id", "before", "after"}.
    nlohmann::ordered_json toJson() const;
    // Lenient, never throws: none unless `value` is a map whose "id" is text and whose "before"
    // and "after" both read as snapshots.
    static std::optional<OrganizeUndoEntry> fromJson(const nlohmann::json& value);
    static std::optional<OrganizeUndoEntry> fromJson(const nlohmann::ordered_json& value);

    friend bool operator==(const OrganizeUndoEntry&, const OrganizeUndoEntry&) = default;
};

}  // namespace quorvel::documents::organize
