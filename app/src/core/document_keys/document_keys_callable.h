#pragma once

#include <nlohmann/json.hpp>

#include "core/async/future.h"

namespace quorvel {

// The cloud function "getDocumentKeys", the only way document keys reach the device: called
// without arguments for the signed-in user, it answers a map with "textKey" and "indexKey",
// each the standard base64 of 32 bytes, or fails with the backend's error. The backend creates
// and keeps the keys; the adapter of the cloud backend implements this port.
class DocumentKeysCallable {
public:
    virtual ~DocumentKeysCallable() = default;

    virtual Future<nlohmann::json> getDocumentKeys() = 0;
};

}  // namespace quorvel
