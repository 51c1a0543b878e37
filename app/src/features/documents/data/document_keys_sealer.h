#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/document_keys/document_keys.h"
#include "core/logging/app_logger.h"
#include "features/documents/domain/document_content_sealer.h"

namespace quorvel::documents {

// The records' sealer over the signed-in user's document keys: the sealed "v1." form of
// DocumentTextCipher under the current text key, read afresh on every call, so that a sign-out or
// a key load between two calls takes effect at once. Sealing without a loaded key throws
// DocumentKeysUnavailable; opening without one throws DocumentDecryptionFailure. The keys and the
// logger are borrowed and must outlive the sealer.
class DocumentKeysSealer final : public DocumentContentSealer {
public:
    explicit DocumentKeysSealer(const DocumentKeys& keys, AppLogger& logger = AppLogger::shared());

    bool isSealed(std::string_view text) const override;
    bool hasKey() const override;

    std::string seal(std::string_view text) const override;
    nlohmann::json sealJson(const nlohmann::json& value) const override;

    std::string open(std::string_view sealed) const override;
    nlohmann::json openJson(const nlohmann::json& sealed) const override;

private:
    DocumentKey requireKey() const;

    const DocumentKeys& keys_;
    AppLogger& logger_;
};

}  // namespace quorvel::documents
