#include "features/documents/data/trash_permanent_delete_result.h"

namespace quorvel::documents {

namespace {

PermanentDeleteStatus statusOf(const nlohmann::json& value) {
    if (!value.is_string()) {
        return PermanentDeleteStatus::failed;
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "deleted") {
        return PermanentDeleteStatus::deleted;
    }
    if (text == "not_found") {
        return PermanentDeleteStatus::notFound;
    }
    return text == "refused" ? PermanentDeleteStatus::refused : PermanentDeleteStatus::failed;
}

}  // namespace

std::map<std::string, PermanentDeleteResult> PermanentDeleteResult::parse(const nlohmann::json& answer) {
    std::map<std::string, PermanentDeleteResult> results;
    if (!answer.is_object()) {
        return results;
    }
    const auto list = answer.find("results");
    if (list == answer.end() || !list->is_array()) {
        return results;
    }
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) {
            continue;
        }
        const auto id = entry.find("documentId");
        if (id == entry.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
            continue;
        }
        PermanentDeleteResult result;
        const auto status = entry.find("status");
        result.status = status == entry.end() ? PermanentDeleteStatus::failed : statusOf(*status);
        const auto reason = entry.find("reason");
        if (reason != entry.end() && reason->is_string()) {
            result.reason = reason->get<std::string>();
        }
        results.insert_or_assign(id->get<std::string>(), std::move(result));
    }
    return results;
}

std::string PermanentDeleteResult::messageFor(const PermanentDeleteResult& result, std::string_view title) {
    const std::string quoted = "\"" + std::string(title) + "\"";
    if (result.status != PermanentDeleteStatus::refused) {
        return "Could not delete " + quoted + " just now. Try again.";
    }
    const std::string reason = result.reason.value_or("");
    if (reason == "organization_hold") {
        return "Cannot delete " + quoted + " while your organization's legal hold is active";
    }
    if (reason == "personal_hold") {
        return "Cannot delete " + quoted + " while legal hold is active";
    }
    if (reason == "retention") {
        return "Cannot delete " + quoted + " before its retention period ends";
    }
    if (reason == "not_in_trash") {
        return "Move " + quoted + " to the Trash before deleting it forever";
    }
    return "Cannot delete " + quoted + " right now";
}

std::string_view permanentDeleteStatusName(PermanentDeleteStatus status) {
    switch (status) {
        case PermanentDeleteStatus::deleted:
            return "deleted";
        case PermanentDeleteStatus::notFound:
            return "not_found";
        case PermanentDeleteStatus::refused:
            return "refused";
        case PermanentDeleteStatus::failed:
            return "failed";
    }
    return "failed";
}

}  // namespace quorvel::documents
