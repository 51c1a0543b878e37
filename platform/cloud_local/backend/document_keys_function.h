#pragma once

#include "cloud_local/functions/callable_registry.h"
#include "cloud_local/database/server_database.h"

namespace quorvel::cloud_local {

// The server function "getDocumentKeys": the signed-in caller's two document keys ("textKey" and
// "indexKey", each the standard base64 of 32 random bytes), made on the first call and kept in
// the server-only record "user_keys/<uid>". Fails "unauthenticated" without a signed-in caller.
class DocumentKeysFunction {
public:
    static constexpr const char* kName = "getDocumentKeys";
    static constexpr const char* kCollection = "user_keys";
    static constexpr std::size_t kKeyBytes = 32;

    static void registerIn(CallableRegistry& registry, ServerDatabase& documents, Scheduler& scheduler);
};

}  // namespace quorvel::cloud_local
