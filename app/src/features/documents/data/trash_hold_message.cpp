#include "features/documents/data/trash_hold_message.h"

#include <string_view>

#include "features/documents/data/offline_local_time.h"
#include "features/documents/domain/document_server_state.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kUntitled = "This document";

bool metadataFlag(const cloud::CloudMap& record, std::string_view key) {
    const auto metadata = record.find("metadata");
    const cloud::CloudMap* map = metadata == record.end() ? nullptr : metadata->second.tryAs<cloud::CloudMap>();
    if (map == nullptr) {
        return false;
    }
    const auto found = map->find(std::string(key));
    const bool* flag = found == map->end() ? nullptr : found->second.tryAs<bool>();
    return flag != nullptr && *flag;
}

std::string quotedTitle(const cloud::CloudMap& record) {
    const auto found = record.find("title");
    const std::string* title = found == record.end() ? nullptr : found->second.tryAs<std::string>();
    return "\"" + (title != nullptr ? *title : std::string(kUntitled)) + "\"";
}

}  // namespace

std::string formatRetentionEnd(DocumentDateTime time, const LocalTimeZone& zone) {
    std::string text = formatLocalTimestamp(time, zone);
    const std::size_t separator = text.find('T');
    if (separator != std::string::npos) {
        text[separator] = ' ';
    }
    return text;
}

std::optional<std::string> trashHoldMessage(const cloud::CloudMap& record, DocumentDateTime now,
                                            const LocalTimeZone& zone) {
    const DocumentServerState state = DocumentServerState::fromData(&record, zone);
    if (state.legalHold) {
        return "Cannot delete " + quotedTitle(record) + " while your organization's legal hold is active";
    }
    if (state.retainedAt(now) && state.retainUntil) {
        return "Cannot delete " + quotedTitle(record) + " before its retention period ends (" +
               formatRetentionEnd(*state.retainUntil, zone) + ")";
    }
    if (metadataFlag(record, "legalHold")) {
        return "Cannot delete " + quotedTitle(record) + " while legal hold is active";
    }
    if (metadataFlag(record, "immutableArchive")) {
        return "Cannot delete " + quotedTitle(record) + " while immutable archive is active";
    }
    return std::nullopt;
}

}  // namespace quorvel::documents
