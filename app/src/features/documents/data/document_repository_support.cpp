#include "features/documents/data/document_repository_support.h"

#include "cloud/backend_failure.h"
#include "features/documents/data/document_repository.h"
#include "features/documents/data/document_repository_versions_support.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/offline_local_time.h"

namespace quorvel::documents::repository_support {

namespace {

constexpr std::string_view kMetadataField = "metadata";
constexpr std::string_view kCanceledCode = "canceled";
constexpr std::string_view kUnavailableCode = "unavailable";

}  // namespace

cloud::FieldPath fieldPath(std::string_view name) {
    return cloud::FieldPath({std::string(name)});
}

cloud::FieldPath metadataFieldPath(std::string_view key) {
    return cloud::FieldPath({std::string(kMetadataField), std::string(key)});
}

bool metadataFlag(const cloud::CloudMap& record, std::string_view key) {
    const auto metadata = record.find(std::string(kMetadataField));
    const cloud::CloudMap* map = metadata == record.end() ? nullptr : metadata->second.tryAs<cloud::CloudMap>();
    if (map == nullptr) {
        return false;
    }
    const auto found = map->find(std::string(key));
    const bool* flag = found == map->end() ? nullptr : found->second.tryAs<bool>();
    return flag != nullptr && *flag;
}

bool documentMetadataFlag(const Document& document, std::string_view key) {
    if (!document.metadata) {
        return false;
    }
    const auto found = document.metadata->find(std::string(key));
    return found != document.metadata->end() && found->second.is_boolean() && found->second.get<bool>();
}

bool wasCanceled(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::StorageFailure& failure) {
        return failure.code() == kCanceledCode;
    } catch (...) {
        return false;
    }
}

std::exception_ptr storageUnavailable() {
    return std::make_exception_ptr(
        cloud::StorageFailure(std::string(kUnavailableCode), "File storage is not available here"));
}

std::optional<std::string_view> fileChangeRefusal(const cloud::CloudMap& record, std::string_view editorId) {
    if (versions_support::flagOf(record, "isDeleted")) {
        return DocumentRepository::kInTrash;
    }
    if (metadataFlag(record, "legalHold")) {
        return DocumentRepository::kLegalHold;
    }
    if (metadataFlag(record, "immutableArchive")) {
        return DocumentRepository::kImmutableArchive;
    }
    if (const auto holder = versions_support::textOf(record, "checkedOutBy");
        holder && !holder->empty() && *holder != editorId) {
        return DocumentRepository::kCheckedOutElsewhere;
    }
    return std::nullopt;
}

std::optional<std::string_view> fileChangeRefusal(const Document& cached) {
    if (cached.isDeleted) {
        return DocumentRepository::kInTrash;
    }
    if (documentMetadataFlag(cached, "legalHold")) {
        return DocumentRepository::kLegalHold;
    }
    if (documentMetadataFlag(cached, "immutableArchive")) {
        return DocumentRepository::kImmutableArchive;
    }
    return std::nullopt;
}

std::string localIsoNow(WallClock::TimePoint now) {
    const SystemLocalTimeZone zone;
    return formatLocalTimestamp(now, zone);
}

}  // namespace quorvel::documents::repository_support
