#pragma once

#include <nlohmann/json.hpp>

#include "features/documents/domain/document_content_sealer.h"

namespace quorvel::documents {

// The offline cache keeps a record's JSON form with its three long texts ("raw_text",
// "ai_summary", "ai_explanation") sealed whenever the user's document text key is loaded. A null
// sealer stands for a device without a key.

// With a key, a copy whose three values that are non-empty texts are sealed (a text already
// sealed stays as it is); without one, the record unchanged.
nlohmann::ordered_json sealOfflineRecord(const nlohmann::ordered_json& record, const DocumentContentSealer* sealer);

// A copy whose three values that are sealed texts are opened; without a key, or when a value
// cannot be opened (DocumentDecryptionFailure), that value becomes null. Other errors propagate.
nlohmann::ordered_json openOfflineRecord(const nlohmann::ordered_json& record, const DocumentContentSealer* sealer);

}  // namespace quorvel::documents
