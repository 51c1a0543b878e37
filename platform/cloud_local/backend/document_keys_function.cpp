#include "cloud_local/backend/document_keys_function.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud_local/backend/unauthenticated_call.h"
#include "text/base64.h"

namespace quorvel::cloud_local {

namespace {

std::string newKey() {
    std::vector<std::uint8_t> bytes(DocumentKeysFunction::kKeyBytes);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes for a document key");
    }
    std::string text = text::encodeBase64(bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return text;
}

nlohmann::json keysOf(const cloud::CloudMap& record) {
    return {{"textKey", record.at("textKey").as<std::string>()}, {"indexKey", record.at("indexKey").as<std::string>()}};
}

}  // namespace

void DocumentKeysFunction::registerIn(CallableRegistry& registry, ServerDatabase& documents, Scheduler& scheduler) {
    registry.add(kName, [&documents, &scheduler](const CallableRequest& request) -> Future<nlohmann::json> {
        if (!request.auth) {
            return makeFailedFuture<nlohmann::json>(scheduler, unauthenticatedCall());
        }
        const std::string path = std::string(kCollection) + "/" + request.auth->uid;
        if (const auto stored = documents.get(Caller::server(), path)) {
            return makeReadyFuture(scheduler, keysOf(stored->data));
        }
        const cloud::CloudMap record{{"textKey", newKey()}, {"indexKey", newKey()}};
        documents.commit(Caller::server(),
                         {cloud::WriteOperation{cloud::WriteKind::set, cloud::DocumentReference(path), record, {}, {}}});
        return makeReadyFuture(scheduler, keysOf(record));
    });
}

}  // namespace quorvel::cloud_local
