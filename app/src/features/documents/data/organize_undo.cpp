#include "features/documents/data/organize_undo.h"

#include <string_view>
#include <utility>

namespace quorvel::documents::organize {

namespace {

const std::string* textAt(const nlohmann::json& map, std::string_view key) {
    const auto found = map.find(key);
    if (found == map.end() || !found->is_string()) {
        return nullptr;
    }
    return found->get_ptr<const std::string*>();
}

const nlohmann::json* valueAt(const nlohmann::json& map, std::string_view key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &*found;
}

}  // namespace

nlohmann::ordered_json DocumentState::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["title"] = title;
    json["folderId"] = folderId ? nlohmann::ordered_json(*folderId) : nlohmann::ordered_json(nullptr);
    json["type"] = std::string(documentTypeName(type));
    return json;
}

std::optional<DocumentState> DocumentState::fromJson(const nlohmann::json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::string* title = textAt(value, "title");
    if (title == nullptr) {
        return std::nullopt;
    }
    DocumentState state;
    state.title = *title;
    if (const std::string* folderId = textAt(value, "folderId"); folderId != nullptr && !folderId->empty()) {
        state.folderId = *folderId;
    }
    if (const std::string* type = textAt(value, "type"); type != nullptr) {
        state.type = documentTypeNamed(*type).value_or(DocumentType::other);
    }
    return state;
}

std::optional<DocumentState> DocumentState::fromJson(const nlohmann::ordered_json& value) {
    return fromJson(nlohmann::json(value));
}

nlohmann::ordered_json OrganizeUndoEntry::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["before"] = before.toJson();
    json["after"] = after.toJson();
    return json;
}

std::optional<OrganizeUndoEntry> OrganizeUndoEntry::fromJson(const nlohmann::json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::string* id = textAt(value, "id");
    const nlohmann::json* beforeValue = valueAt(value, "before");
    const nlohmann::json* afterValue = valueAt(value, "after");
    if (id == nullptr || beforeValue == nullptr || afterValue == nullptr) {
        return std::nullopt;
    }
    std::optional<DocumentState> before = DocumentState::fromJson(*beforeValue);
    std::optional<DocumentState> after = DocumentState::fromJson(*afterValue);
    if (!before || !after) {
        return std::nullopt;
    }
    return OrganizeUndoEntry{*id, std::move(*before), std::move(*after)};
}

std::optional<OrganizeUndoEntry> OrganizeUndoEntry::fromJson(const nlohmann::ordered_json& value) {
    return fromJson(nlohmann::json(value));
}

}  // namespace quorvel::documents::organize
