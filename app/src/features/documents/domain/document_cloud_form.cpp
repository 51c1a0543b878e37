// The cloud form of Document: the writer that seals, and the lenient reader that opens (or, for
// a collaborator, drops) sealed values.
#include "features/documents/domain/document.h"

#include <cmath>
#include <utility>

#include "shared/errors/document_decryption_failure.h"

namespace quorvel::documents {

namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using Json = nlohmann::json;

const CloudValue* fieldOf(const CloudMap& data, std::string_view name) {
    const auto found = data.find(std::string(name));
    return found == data.end() ? nullptr : &found->second;
}

// ---- Writing -------------------------------------------------------------------------------------

CloudValue textOrNull(const std::optional<std::string>& value) {
    return value ? CloudValue(*value) : CloudValue(nullptr);
}

CloudValue timestampOrNull(const std::optional<DocumentDateTime>& value) {
    return value ? CloudValue(CloudTimestamp::fromTimePoint(*value)) : CloudValue(nullptr);
}

CloudValue textList(const std::vector<std::string>& values) {
    CloudArray out;
    out.reserve(values.size());
    for (const auto& value : values) {
        out.emplace_back(value);
    }
    return CloudValue(std::move(out));
}

CloudValue mapValue(const DocumentMap& map) { return cloud::fromPlainJson(Json(map)); }

CloudValue mapOrNull(const std::optional<DocumentMap>& map) { return map ? mapValue(*map) : CloudValue(nullptr); }

std::optional<std::string> sealField(const std::optional<std::string>& text, const DocumentContentSealer& sealer) {
    if (!text || text->empty() || sealer.isSealed(*text)) {
        return text;
    }
    return sealer.seal(*text);
}

bool isSealedValue(const Json& value, const DocumentContentSealer& sealer) {
    return value.is_string() && sealer.isSealed(value.get_ref<const std::string&>());
}

std::optional<DocumentMap> sealMemory(const std::optional<DocumentMap>& map, const DocumentContentSealer& sealer) {
    if (!map) {
        return map;
    }
    const auto memory = map->find(Document::kMemoryKey);
    if (memory == map->end() || memory->second.is_null() || isSealedValue(memory->second, sealer)) {
        return map;
    }
    if (!sealer.hasKey() && memory->second.is_string() && memory->second.get_ref<const std::string&>().empty()) {
        return map;
    }
    // Without a key the sealer refuses (DocumentKeysUnavailable).
    DocumentMap sealed = *map;
    sealed[std::string(Document::kMemoryKey)] = sealer.sealJson(memory->second);
    return sealed;
}

// ---- Lenient reading -----------------------------------------------------------------------------

std::optional<std::string> nullableStringValue(const CloudValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto* text = value->tryAs<std::string>();
    if (text == nullptr || text->empty()) {
        return std::nullopt;
    }
    return *text;
}

std::optional<DocumentDateTime> dateValue(const CloudValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* timestamp = value->tryAs<CloudTimestamp>()) {
        return timestamp->toTimePoint();
    }
    return std::nullopt;
}

std::vector<std::string> stringListValue(const CloudValue* value) {
    std::vector<std::string> out;
    const auto* array = value == nullptr ? nullptr : value->tryAs<CloudArray>();
    if (array == nullptr) {
        return out;
    }
    for (const auto& element : *array) {
        if (const auto* text = element.tryAs<std::string>()) {
            out.push_back(*text);
        }
    }
    return out;
}

DocumentMap toDocumentMap(const CloudMap& map) {
    return cloud::toPlainJson(CloudValue(map)).get<DocumentMap>();
}

std::vector<DocumentMap> mapListValue(const CloudValue* value) {
    std::vector<DocumentMap> out;
    const auto* array = value == nullptr ? nullptr : value->tryAs<CloudArray>();
    if (array == nullptr) {
        return out;
    }
    for (const auto& element : *array) {
        if (const auto* map = element.tryAs<CloudMap>()) {
            out.push_back(toDocumentMap(*map));
        }
    }
    return out;
}

std::optional<DocumentMap> mapValue(const CloudValue* value) {
    const auto* map = value == nullptr ? nullptr : value->tryAs<CloudMap>();
    if (map == nullptr) {
        return std::nullopt;
    }
    return toDocumentMap(*map);
}

bool boolValue(const CloudValue* value) {
    const bool* flag = value == nullptr ? nullptr : value->tryAs<bool>();
    return flag != nullptr && *flag;
}

// A double truncated toward zero, when it fits the 64-bit range.
std::optional<std::int64_t> truncated(double number) {
    const double whole = std::trunc(number);
    if (!std::isfinite(whole) || whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> intValue(const CloudValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* integer = value->tryAs<std::int64_t>()) {
        return *integer;
    }
    if (const auto* real = value->tryAs<double>()) {
        return truncated(*real);
    }
    return std::nullopt;
}

std::optional<double> doubleValue(const CloudValue* value) {
    if (value == nullptr || (!value->isInteger() && !value->isDouble())) {
        return std::nullopt;
    }
    return value->asNumber();
}

std::int64_t versionValue(const CloudValue* value) {
    if (value == nullptr || value->isNull()) {
        return 0;
    }
    if (!value->isInteger() && !value->isDouble()) {
        throw DocumentFormatError("Document record: \"version\" is not a number");
    }
    const auto version = intValue(value);
    if (!version) {
        throw DocumentFormatError("Document record: \"version\" is out of range");
    }
    return *version;
}

std::optional<std::string> openField(const CloudValue* value, std::string_view fieldName,
                                     const DocumentContentSealer& sealer) {
    auto text = nullableStringValue(value);
    if (!text || !sealer.isSealed(*text)) {
        return text;
    }
    if (!sealer.hasKey()) {
        throw DocumentDecryptionFailure(std::string(fieldName) + " is encrypted but no document key is loaded");
    }
    return sealer.open(*text);
}

std::optional<std::string> closedField(const CloudValue* value, const DocumentContentSealer& sealer) {
    auto text = nullableStringValue(value);
    if (!text || sealer.isSealed(*text)) {
        return std::nullopt;
    }
    return text;
}

std::optional<DocumentMap> openMemory(std::optional<DocumentMap> map, const DocumentContentSealer& sealer) {
    if (!map) {
        return map;
    }
    const auto memory = map->find(Document::kMemoryKey);
    if (memory == map->end() || !isSealedValue(memory->second, sealer)) {
        return map;
    }
    if (!sealer.hasKey()) {
        throw DocumentDecryptionFailure("a sealed block was found but no document key is loaded");
    }
    memory->second = sealer.openJson(memory->second);
    return map;
}

std::optional<DocumentMap> withoutSealedMemory(std::optional<DocumentMap> map, const DocumentContentSealer& sealer) {
    if (!map) {
        return map;
    }
    const auto memory = map->find(Document::kMemoryKey);
    if (memory != map->end() && isSealedValue(memory->second, sealer)) {
        map->erase(memory);
    }
    return map;
}

}  // namespace

CloudMap Document::toFirestore(const DocumentContentSealer& sealer) const {
    // Sealing first, so a refusal leaves nothing half-built.
    const auto sealedRawText = sealField(rawText, sealer);
    const auto sealedSummary = sealField(aiSummary, sealer);
    const auto sealedExplanation = sealField(aiExplanation, sealer);
    const auto sealedExtracted = sealMemory(extractedData, sealer);
    const auto sealedMetadata = sealMemory(metadata, sealer);

    CloudArray actions;
    actions.reserve(suggestedActions.size());
    for (const DocumentMap& action : suggestedActions) {
        actions.push_back(mapValue(action));
    }

    CloudMap fields;
    fields["userId"] = userId;
    fields["title"] = title;
    fields["description"] = textOrNull(description);
    fields["folderId"] = textOrNull(folderId);
    fields["type"] = documentTypeName(type);
    fields["status"] = documentStatusName(status);
    fields["createdAt"] = CloudTimestamp::fromTimePoint(createdAt);
    fields["updatedAt"] = timestampOrNull(updatedAt);
    fields["rawText"] = textOrNull(sealedRawText);
    fields["aiSummary"] = textOrNull(sealedSummary);
    fields["aiExplanation"] = textOrNull(sealedExplanation);
    fields["imagePaths"] = textList(imagePaths);
    fields["pdfPath"] = textOrNull(pdfPath);
    fields["storagePath"] = textOrNull(storagePath);
    fields["tags"] = textList(tags);
    fields["extractedData"] = mapOrNull(sealedExtracted);
    fields["metadata"] = mapOrNull(sealedMetadata);
    fields["category"] = textOrNull(category);
    fields["mimeType"] = textOrNull(mimeType);
    fields["expiryDate"] = timestampOrNull(expiryDate);
    fields["expiryReminderSent"] = expiryReminderSent;
    fields["relatedDocumentIds"] = textList(relatedDocumentIds);
    fields["suggestedActions"] = std::move(actions);
    fields["isShared"] = isShared;
    fields["shareIds"] = textList(shareIds);
    fields["isInVault"] = isInVault;
    fields["fileSize"] = fileSize ? CloudValue(*fileSize) : CloudValue(nullptr);
    fields["isFavorite"] = isFavorite;
    fields["isDeleted"] = isDeleted;
    fields["deletedAt"] = timestampOrNull(deletedAt);
    fields["autoProcessed"] = autoProcessed;
    fields["autoProcessConfidence"] = autoProcessConfidence ? CloudValue(*autoProcessConfidence) : CloudValue(nullptr);
    fields["integrityHash"] = textOrNull(integrityHash);
    fields["lastVerifiedAt"] = timestampOrNull(lastVerifiedAt);
    fields["version"] = version;
    return fields;
}

Document Document::fromFirestore(const cloud::CloudDocumentSnapshot& snapshot, const DocumentContentSealer& sealer,
                                 DocumentDateTime now) {
    return fromData(std::string(snapshot.reference.id()), snapshot.exists ? snapshot.data.get() : CloudMap{}, sealer, now,
                    true);
}

Document Document::fromSharedFirestore(const cloud::CloudDocumentSnapshot& snapshot,
                                       const DocumentContentSealer& sealer, DocumentDateTime now) {
    return fromData(std::string(snapshot.reference.id()), snapshot.exists ? snapshot.data.get() : CloudMap{}, sealer, now,
                    false);
}

Document Document::fromData(std::string id, const CloudMap& data, const DocumentContentSealer& sealer,
                            DocumentDateTime now, bool openSealed) {
    const auto field = [&data](std::string_view name) { return fieldOf(data, name); };
    const auto sealedText = [&](std::string_view name) {
        return openSealed ? openField(field(name), name, sealer) : closedField(field(name), sealer);
    };
    const auto sealedMap = [&](std::string_view name) {
        auto map = mapValue(field(name));
        return openSealed ? openMemory(std::move(map), sealer) : withoutSealedMemory(std::move(map), sealer);
    };
    const auto textOr = [&field](std::string_view name, std::string_view fallback) {
        const CloudValue* value = field(name);
        const auto* text = value == nullptr ? nullptr : value->tryAs<std::string>();
        return text != nullptr ? *text : std::string(fallback);
    };
    const auto typeName = nullableStringValue(field("type"));
    const auto statusName = nullableStringValue(field("status"));

    Document document;
    document.id = std::move(id);
    document.userId = textOr("userId", "");
    document.title = textOr("title", kUntitledTitle);
    document.type = typeName ? documentTypeNamed(*typeName).value_or(DocumentType::other) : DocumentType::other;
    document.status =
        statusName ? documentStatusNamed(*statusName).value_or(DocumentStatus::completed) : DocumentStatus::completed;
    document.createdAt = dateValue(field("createdAt")).value_or(now);
    document.description = nullableStringValue(field("description"));
    document.folderId = nullableStringValue(field("folderId"));
    document.updatedAt = dateValue(field("updatedAt"));
    // In this order, so a read without a key names the first sealed text.
    document.rawText = sealedText("rawText");
    document.aiSummary = sealedText("aiSummary");
    document.aiExplanation = sealedText("aiExplanation");
    document.imagePaths = stringListValue(field("imagePaths"));
    document.pdfPath = nullableStringValue(field("pdfPath"));
    document.storagePath = nullableStringValue(field("storagePath"));
    document.tags = stringListValue(field("tags"));
    document.extractedData = sealedMap("extractedData");
    document.metadata = sealedMap("metadata");
    document.category = nullableStringValue(field("category"));
    document.mimeType = nullableStringValue(field("mimeType"));
    document.expiryDate = dateValue(field("expiryDate"));
    document.expiryReminderSent = boolValue(field("expiryReminderSent"));
    document.relatedDocumentIds = stringListValue(field("relatedDocumentIds"));
    document.suggestedActions = mapListValue(field("suggestedActions"));
    document.isShared = boolValue(field("isShared"));
    document.shareIds = stringListValue(field("shareIds"));
    document.isInVault = boolValue(field("isInVault"));
    document.fileSize = intValue(field("fileSize"));
    document.isFavorite = boolValue(field("isFavorite"));
    document.isDeleted = boolValue(field("isDeleted"));
    document.deletedAt = dateValue(field("deletedAt"));
    document.autoProcessed = boolValue(field("autoProcessed"));
    document.autoProcessConfidence = doubleValue(field("autoProcessConfidence"));
    document.integrityHash = nullableStringValue(field("integrityHash"));
    document.lastVerifiedAt = dateValue(field("lastVerifiedAt"));
    document.version = versionValue(field("version"));
    return document;
}

}  // namespace quorvel::documents
