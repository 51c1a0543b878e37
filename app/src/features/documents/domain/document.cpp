#include "features/documents/domain/document.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace quorvel::documents {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr std::int64_t kMicrosPerDay = 86'400'000'000;
constexpr std::int64_t kKilobyte = 1024;
constexpr std::int64_t kMegabyte = 1024 * 1024;

std::int64_t wholeDaysBetween(DocumentDateTime from, DocumentDateTime to) {
    return (to - from).count() / kMicrosPerDay;
}

// ---- Strict JSON reading ----------------------------------------------------------------------

[[noreturn]] void fail(std::string_view key, std::string_view problem) {
    throw DocumentFormatError("Document JSON: \"" + std::string(key) + "\" " + std::string(problem));
}

const Json* member(const Json& json, std::string_view key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

std::string requiredText(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value == nullptr) {
        fail(key, "is missing");
    }
    if (!value->is_string()) {
        fail(key, "is not text");
    }
    return value->get<std::string>();
}

std::optional<std::string> optionalText(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        fail(key, "is not text");
    }
    return value->get<std::string>();
}

std::optional<DocumentDateTime> optionalDate(const Json& json, std::string_view key, const LocalTimeZone& zone) {
    const auto text = optionalText(json, key);
    if (!text) {
        return std::nullopt;
    }
    const auto parsed = parseDocumentDateTime(*text, zone);
    if (!parsed) {
        fail(key, "is not an ISO-8601 date-time");
    }
    return parsed;
}

std::vector<std::string> textList(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_array()) {
        fail(key, "is not a list");
    }
    std::vector<std::string> out;
    out.reserve(value->size());
    for (const Json& element : *value) {
        if (!element.is_string()) {
            fail(key, "holds an element that is not text");
        }
        out.push_back(element.get<std::string>());
    }
    return out;
}

std::optional<DocumentMap> optionalMap(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_object()) {
        fail(key, "is not a map");
    }
    return value->get<DocumentMap>();
}

std::vector<DocumentMap> mapList(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_array()) {
        fail(key, "is not a list");
    }
    std::vector<DocumentMap> out;
    out.reserve(value->size());
    for (const Json& element : *value) {
        if (!element.is_object()) {
            fail(key, "holds an element that is not a map");
        }
        out.push_back(element.get<DocumentMap>());
    }
    return out;
}

bool flag(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value == nullptr) {
        return false;
    }
    if (!value->is_boolean()) {
        fail(key, "is not a boolean");
    }
    return value->get<bool>();
}

// A number truncated toward zero; one beyond the 64-bit range or not finite is refused.
std::optional<std::int64_t> optionalInteger(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        return value->get<std::int64_t>();
    }
    if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            fail(key, "is out of range");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value->is_number_float()) {
        const double number = std::trunc(value->get<double>());
        // 2^63 is the first double beyond the range.
        if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0) {
            fail(key, "is out of range");
        }
        return static_cast<std::int64_t>(number);
    }
    fail(key, "is not a number");
}

std::optional<double> optionalReal(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        fail(key, "is not a number");
    }
    return value->get<double>();
}

template <class E>
E requiredName(const Json& json, std::string_view key, std::optional<E> (*named)(std::string_view)) {
    const std::string name = requiredText(json, key);
    const auto found = named(name);
    if (!found) {
        fail(key, "names no known value");
    }
    return *found;
}

// ---- Text form ----------------------------------------------------------------------------------

std::string show(const std::string& value) { return value; }
std::string show(bool value) { return value ? "true" : "false"; }
std::string show(std::int64_t value) { return std::to_string(value); }
std::string show(double value) { return Json(value).dump(); }
std::string show(DocumentDateTime value) { return formatDocumentDateTime(value); }
std::string show(DocumentType value) { return "DocumentType." + std::string(documentTypeName(value)); }
std::string show(DocumentStatus value) { return "DocumentStatus." + std::string(documentStatusName(value)); }
std::string show(const DocumentMap& value) { return Json(value).dump(); }

template <class T>
std::string show(const std::optional<T>& value) {
    return value ? show(*value) : "null";
}

template <class T>
std::string show(const std::vector<T>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i == 0 ? "" : ", ") + show(values[i]);
    }
    return out + "]";
}

// ---- Hashing -------------------------------------------------------------------------------------

class Hasher {
public:
    template <class T>
    void add(const T& value) {
        mix(std::hash<T>{}(value));
    }
    void add(DocumentDateTime value) { add(value.time_since_epoch().count()); }
    void add(DocumentType value) { add(static_cast<int>(value)); }
    void add(DocumentStatus value) { add(static_cast<int>(value)); }
    void add(const DocumentMap& value) { add(Json(value)); }
    template <class T>
    void add(const std::optional<T>& value) {
        if (value) {
            mix(1);
            add(*value);
        } else {
            mix(0);
        }
    }
    template <class T>
    void add(const std::vector<T>& values) {
        mix(values.size());
        for (const auto& value : values) {
            add(value);
        }
    }
    std::size_t value() const { return seed_; }

private:
    void mix(std::size_t h) { seed_ ^= h + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2); }
    std::size_t seed_ = 0;
};

template <class T>
void apply(T& field, const std::optional<T>& change) {
    if (change) {
        field = *change;
    }
}

}  // namespace

OrderedJson Document::toJson() const {
    OrderedJson json = OrderedJson::object();
    const auto putText = [&json](const char* key, const std::optional<std::string>& value) {
        if (value) {
            json[key] = *value;
        }
    };
    const auto putDate = [&json](const char* key, const std::optional<DocumentDateTime>& value) {
        if (value) {
            json[key] = formatDocumentDateTime(*value);
        }
    };
    const auto putMap = [&json](const char* key, const std::optional<DocumentMap>& value) {
        if (value) {
            json[key] = OrderedJson(Json(*value));
        }
    };
    json["id"] = id;
    json["user_id"] = userId;
    json["title"] = title;
    json["type"] = documentTypeName(type);
    json["status"] = documentStatusName(status);
    json["created_at"] = formatDocumentDateTime(createdAt);
    putText("description", description);
    putText("folder_id", folderId);
    putDate("updated_at", updatedAt);
    putText("raw_text", rawText);
    putText("ai_summary", aiSummary);
    putText("ai_explanation", aiExplanation);
    json["image_paths"] = imagePaths;
    putText("pdf_path", pdfPath);
    putText("storage_path", storagePath);
    json["tags"] = tags;
    putMap("extracted_data", extractedData);
    putMap("metadata", metadata);
    putText("category", category);
    putText("mime_type", mimeType);
    putDate("expiry_date", expiryDate);
    json["expiry_reminder_sent"] = expiryReminderSent;
    json["related_document_ids"] = relatedDocumentIds;
    OrderedJson actions = OrderedJson::array();
    for (const DocumentMap& action : suggestedActions) {
        actions.push_back(OrderedJson(Json(action)));
    }
    json["suggested_actions"] = std::move(actions);
    json["is_shared"] = isShared;
    json["share_ids"] = shareIds;
    json["is_in_vault"] = isInVault;
    if (fileSize) {
        json["file_size"] = *fileSize;
    }
    json["is_favorite"] = isFavorite;
    json["is_deleted"] = isDeleted;
    putDate("deleted_at", deletedAt);
    json["auto_processed"] = autoProcessed;
    if (autoProcessConfidence) {
        json["auto_process_confidence"] = *autoProcessConfidence;
    }
    putText("integrity_hash", integrityHash);
    putDate("last_verified_at", lastVerifiedAt);
    json["version"] = version;
    return json;
}

Document Document::fromJson(const Json& json, const LocalTimeZone& zone) {
    if (!json.is_object()) {
        throw DocumentFormatError("Document JSON: the record is not a map");
    }
    Document document;
    document.id = requiredText(json, "id");
    document.userId = requiredText(json, "user_id");
    document.title = requiredText(json, "title");
    document.type = requiredName<DocumentType>(json, "type", &documentTypeNamed);
    document.status = requiredName<DocumentStatus>(json, "status", &documentStatusNamed);
    const auto createdAt = optionalDate(json, "created_at", zone);
    if (!createdAt) {
        fail("created_at", "is missing");
    }
    document.createdAt = *createdAt;
    document.description = optionalText(json, "description");
    document.folderId = optionalText(json, "folder_id");
    document.updatedAt = optionalDate(json, "updated_at", zone);
    document.rawText = optionalText(json, "raw_text");
    document.aiSummary = optionalText(json, "ai_summary");
    document.aiExplanation = optionalText(json, "ai_explanation");
    document.imagePaths = textList(json, "image_paths");
    document.pdfPath = optionalText(json, "pdf_path");
    document.storagePath = optionalText(json, "storage_path");
    document.tags = textList(json, "tags");
    document.extractedData = optionalMap(json, "extracted_data");
    document.metadata = optionalMap(json, "metadata");
    document.category = optionalText(json, "category");
    document.mimeType = optionalText(json, "mime_type");
    document.expiryDate = optionalDate(json, "expiry_date", zone);
    document.expiryReminderSent = flag(json, "expiry_reminder_sent");
    document.relatedDocumentIds = textList(json, "related_document_ids");
    document.suggestedActions = mapList(json, "suggested_actions");
    document.isShared = flag(json, "is_shared");
    document.shareIds = textList(json, "share_ids");
    document.isInVault = flag(json, "is_in_vault");
    document.fileSize = optionalInteger(json, "file_size");
    document.isFavorite = flag(json, "is_favorite");
    document.isDeleted = flag(json, "is_deleted");
    document.deletedAt = optionalDate(json, "deleted_at", zone);
    document.autoProcessed = flag(json, "auto_processed");
    document.autoProcessConfidence = optionalReal(json, "auto_process_confidence");
    document.integrityHash = optionalText(json, "integrity_hash");
    document.lastVerifiedAt = optionalDate(json, "last_verified_at", zone);
    document.version = optionalInteger(json, "version").value_or(0);
    return document;
}

Document Document::fromJson(const Json& json) {
    static const SystemLocalTimeZone systemZone;
    return fromJson(json, systemZone);
}

Document Document::fromJson(const OrderedJson& json) { return fromJson(Json(json)); }

bool Document::isExpired(DocumentDateTime now) const { return expiryDate && now > *expiryDate; }

bool Document::isExpiringSoon(DocumentDateTime now) const {
    if (!expiryDate) {
        return false;
    }
    const std::int64_t days = wholeDaysBetween(now, *expiryDate);
    return days >= 1 && days <= kExpiringSoonDays;
}

std::optional<std::int64_t> Document::daysUntilExpiry(DocumentDateTime now) const {
    if (!expiryDate) {
        return std::nullopt;
    }
    return std::max<std::int64_t>(0, wholeDaysBetween(now, *expiryDate));
}

bool Document::isTrashExpired(DocumentDateTime now) const {
    return isDeleted && deletedAt && wholeDaysBetween(*deletedAt, now) >= kTrashRetentionDays;
}

std::optional<std::int64_t> Document::daysUntilPermanentDelete(DocumentDateTime now) const {
    if (!isDeleted || !deletedAt) {
        return std::nullopt;
    }
    return std::max<std::int64_t>(0, kTrashRetentionDays - wholeDaysBetween(*deletedAt, now));
}

std::string Document::fileSizeDisplay() const {
    if (!fileSize) {
        return "Unknown";
    }
    const std::int64_t size = *fileSize;
    if (size < kKilobyte) {
        return std::to_string(size) + " B";
    }
    char buffer[64];
    if (size < kMegabyte) {
        std::snprintf(buffer, sizeof buffer, "%.1f KB", static_cast<double>(size) / static_cast<double>(kKilobyte));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1f MB", static_cast<double>(size) / static_cast<double>(kMegabyte));
    }
    return buffer;
}

Document Document::copyWith(const DocumentChanges& changes) const {
    Document next = *this;
    apply(next.id, changes.id);
    apply(next.userId, changes.userId);
    apply(next.title, changes.title);
    apply(next.type, changes.type);
    apply(next.status, changes.status);
    apply(next.createdAt, changes.createdAt);
    apply(next.description, changes.description);
    apply(next.folderId, changes.folderId);
    apply(next.updatedAt, changes.updatedAt);
    apply(next.rawText, changes.rawText);
    apply(next.aiSummary, changes.aiSummary);
    apply(next.aiExplanation, changes.aiExplanation);
    apply(next.imagePaths, changes.imagePaths);
    apply(next.pdfPath, changes.pdfPath);
    apply(next.storagePath, changes.storagePath);
    apply(next.tags, changes.tags);
    apply(next.extractedData, changes.extractedData);
    apply(next.metadata, changes.metadata);
    apply(next.category, changes.category);
    apply(next.mimeType, changes.mimeType);
    apply(next.expiryDate, changes.expiryDate);
    apply(next.expiryReminderSent, changes.expiryReminderSent);
    apply(next.relatedDocumentIds, changes.relatedDocumentIds);
    apply(next.suggestedActions, changes.suggestedActions);
    apply(next.isShared, changes.isShared);
    apply(next.shareIds, changes.shareIds);
    apply(next.isInVault, changes.isInVault);
    apply(next.fileSize, changes.fileSize);
    apply(next.isFavorite, changes.isFavorite);
    apply(next.isDeleted, changes.isDeleted);
    apply(next.deletedAt, changes.deletedAt);
    apply(next.autoProcessed, changes.autoProcessed);
    apply(next.autoProcessConfidence, changes.autoProcessConfidence);
    apply(next.integrityHash, changes.integrityHash);
    apply(next.lastVerifiedAt, changes.lastVerifiedAt);
    apply(next.version, changes.version);
    return next;
}

std::string Document::toString() const {
    std::string out = "Document(";
    bool first = true;
    const auto field = [&out, &first](std::string_view name, const std::string& value) {
        out += first ? "" : ", ";
        first = false;
        out += name;
        out += ": ";
        out += value;
    };
    field("id", show(id));
    field("userId", show(userId));
    field("title", show(title));
    field("type", show(type));
    field("status", show(status));
    field("createdAt", show(createdAt));
    field("description", show(description));
    field("folderId", show(folderId));
    field("updatedAt", show(updatedAt));
    field("rawText", show(rawText));
    field("aiSummary", show(aiSummary));
    field("aiExplanation", show(aiExplanation));
    field("imagePaths", show(imagePaths));
    field("pdfPath", show(pdfPath));
    field("storagePath", show(storagePath));
    field("tags", show(tags));
    field("extractedData", show(extractedData));
    field("metadata", show(metadata));
    field("category", show(category));
    field("mimeType", show(mimeType));
    field("expiryDate", show(expiryDate));
    field("expiryReminderSent", show(expiryReminderSent));
    field("relatedDocumentIds", show(relatedDocumentIds));
    field("suggestedActions", show(suggestedActions));
    field("isShared", show(isShared));
    field("shareIds", show(shareIds));
    field("isInVault", show(isInVault));
    field("fileSize", show(fileSize));
    field("isFavorite", show(isFavorite));
    field("isDeleted", show(isDeleted));
    field("deletedAt", show(deletedAt));
    field("autoProcessed", show(autoProcessed));
    field("autoProcessConfidence", show(autoProcessConfidence));
    field("integrityHash", show(integrityHash));
    field("lastVerifiedAt", show(lastVerifiedAt));
    field("version", show(version));
    return out + ")";
}

std::size_t Document::hash() const {
    Hasher h;
    h.add(id);
    h.add(userId);
    h.add(title);
    h.add(type);
    h.add(status);
    h.add(createdAt);
    h.add(description);
    h.add(folderId);
    h.add(updatedAt);
    h.add(rawText);
    h.add(aiSummary);
    h.add(aiExplanation);
    h.add(imagePaths);
    h.add(pdfPath);
    h.add(storagePath);
    h.add(tags);
    h.add(extractedData);
    h.add(metadata);
    h.add(category);
    h.add(mimeType);
    h.add(expiryDate);
    h.add(expiryReminderSent);
    h.add(relatedDocumentIds);
    h.add(suggestedActions);
    h.add(isShared);
    h.add(shareIds);
    h.add(isInVault);
    h.add(fileSize);
    h.add(isFavorite);
    h.add(isDeleted);
    h.add(deletedAt);
    h.add(autoProcessed);
    h.add(autoProcessConfidence);
    h.add(integrityHash);
    h.add(lastVerifiedAt);
    h.add(version);
    return h.value();
}

}  // namespace quorvel::documents
