#include "features/documents/data/trash_hold_message.h"

#include <string_view>

#include "features/documents/data/document_repository_support.h"
#include "features/documents/data/offline_local_time.h"
#include "features/documents/domain/document_server_state.h"

namespace quorvel::documents {

namespace {

constexpr std::string_view kUntitled = "This document";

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
    if (repository_support::metadataFlag(record, "legalHold")) {
        return "Cannot delete " + quotedTitle(record) + " while legal hold is active";
    }
    if (repository_support::metadataFlag(record, "immutableArchive")) {
        return "Cannot delete " + quotedTitle(record) + " while immutable archive is active";
    }
    return std::nullopt;
}

}  // namespace quorvel::documents
