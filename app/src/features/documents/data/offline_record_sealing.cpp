#include "features/documents/data/offline_record_sealing.h"

#include <array>
#include <string>
#include <string_view>

#include "shared/errors/document_decryption_failure.h"

namespace quorvel::documents {

namespace {

constexpr std::array<std::string_view, 3> kSealedKeys{"raw_text", "ai_summary", "ai_explanation"};
// The sealed form's mark, for telling sealed values apart on a device without a sealer.
constexpr std::string_view kSealedPrefix = "v1.";

bool isSealedText(const DocumentContentSealer* sealer, const std::string& text) {
    return sealer != nullptr ? sealer->isSealed(text) : text.starts_with(kSealedPrefix);
}

}  // namespace

nlohmann::ordered_json sealOfflineRecord(const nlohmann::ordered_json& record, const DocumentContentSealer* sealer) {
    if (sealer == nullptr || !sealer->hasKey() || !record.is_object()) {
        return record;
    }
    nlohmann::ordered_json sealed = record;
    for (const std::string_view key : kSealedKeys) {
        const auto value = sealed.find(key);
        if (value == sealed.end() || !value->is_string()) {
            continue;
        }
        const auto& text = value->get_ref<const std::string&>();
        if (text.empty() || sealer->isSealed(text)) {
            continue;
        }
        *value = sealer->seal(text);
    }
    return sealed;
}

nlohmann::ordered_json openOfflineRecord(const nlohmann::ordered_json& record, const DocumentContentSealer* sealer) {
    if (!record.is_object()) {
        return record;
    }
    const bool hasKey = sealer != nullptr && sealer->hasKey();
    nlohmann::ordered_json opened = record;
    for (const std::string_view key : kSealedKeys) {
        const auto value = opened.find(key);
        if (value == opened.end() || !value->is_string()) {
            continue;
        }
        const auto& text = value->get_ref<const std::string&>();
        if (!isSealedText(sealer, text)) {
            continue;
        }
        if (!hasKey) {
            *value = nullptr;
            continue;
        }
        try {
            *value = sealer->open(text);
        } catch (const DocumentDecryptionFailure&) {
            *value = nullptr;
        }
    }
    return opened;
}

}  // namespace quorvel::documents
