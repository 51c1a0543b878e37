#include "features/documents/data/document_memory_fields.h"

#include <string>
#include <utility>

#include "cloud/field_path.h"
#include "features/documents/data/offline_local_time.h"

namespace quorvel::documents {

namespace {

std::string key(std::string_view name) { return std::string(name); }

}  // namespace

DocumentMap withMemoryMetadata(DocumentMap metadata, const DocumentMemoryRecord& record, const LocalTimeZone& zone) {
    metadata[key(Document::kMemoryKey)] = nlohmann::json(record.toJson(zone));
    metadata[key(kMemoryVersionKey)] = DocumentMemoryRecord::kVersion;
    metadata[key(kMemoryGeneratedAtKey)] = formatLocalTimestamp(record.generatedAt, zone);
    return metadata;
}

DocumentMap withMemoryIndex(DocumentMap extractedData, const DocumentMemoryRecord& record, const LocalTimeZone& zone) {
    extractedData[key(Document::kMemoryKey)] = nlohmann::json(record.indexJson(zone));
    return extractedData;
}

cloud::FieldUpdates sealedMemoryUpdates(const DocumentMemoryRecord& record, const DocumentContentSealer& sealer,
                                        const LocalTimeZone& zone) {
    // Sealed from the ordered JSON text, so the stored record keeps its key order.
    std::string sealedRecord = sealer.seal(record.toJson(zone).dump());
    std::string sealedIndex = sealer.seal(record.indexJson(zone).dump());
    cloud::FieldUpdates updates;
    updates.emplace_back(cloud::FieldPath({"metadata", key(Document::kMemoryKey)}), std::move(sealedRecord));
    updates.emplace_back(cloud::FieldPath({"metadata", key(kMemoryVersionKey)}), DocumentMemoryRecord::kVersion);
    updates.emplace_back(cloud::FieldPath({"metadata", key(kMemoryGeneratedAtKey)}),
                         formatLocalTimestamp(record.generatedAt, zone));
    updates.emplace_back(cloud::FieldPath({"extractedData", key(Document::kMemoryKey)}), std::move(sealedIndex));
    return updates;
}

}  // namespace quorvel::documents
