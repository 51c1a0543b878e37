#pragma once

#include <string_view>

#include "cloud/write_batch.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/document_memory_record.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_content_sealer.h"

namespace quorvel::documents {

// Where a document keeps its memory. Document::kMemoryKey ("quorvelMemory") holds the whole
// record in the metadata and its index in the extracted data; both are plain on the device and
// sealed in the cloud record (Document::toFirestore seals them when the document is written).
inline constexpr std::string_view kMemoryVersionKey = "memoryVersion";
inline constexpr std::string_view kMemoryGeneratedAtKey = "memoryGeneratedAt";

// `metadata` with "quorvelMemory" (the record's JSON form), "memoryVersion" (1) and
// "memoryGeneratedAt" (local ISO-8601 text) set; its other entries stay.
DocumentMap withMemoryMetadata(DocumentMap metadata, const DocumentMemoryRecord& record, const LocalTimeZone& zone);

// `extractedData` with "quorvelMemory" set to the record's index (entities, dates, amounts,
// signals); its other entries stay.
DocumentMap withMemoryIndex(DocumentMap extractedData, const DocumentMemoryRecord& record, const LocalTimeZone& zone);

// The field updates that put a rebuilt memory on an existing cloud record, in this order:
// "metadata.quorvelMemory" (sealed), "metadata.memoryVersion", "metadata.memoryGeneratedAt",
// "extractedData.quorvelMemory" (sealed). Throws DocumentKeysUnavailable (from the sealer) when
// no document text key is loaded.
cloud::FieldUpdates sealedMemoryUpdates(const DocumentMemoryRecord& record, const DocumentContentSealer& sealer,
                                        const LocalTimeZone& zone);

}  // namespace quorvel::documents
