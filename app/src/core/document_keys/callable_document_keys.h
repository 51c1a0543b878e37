#pragma once

#include "cloud/callable_port.h"
#include "core/document_keys/document_keys_callable.h"

namespace quorvel {

// The document keys function over the cloud backend's callable functions port.
class CallableDocumentKeys final : public DocumentKeysCallable {
public:
    static constexpr const char* kFunctionName = "getDocumentKeys";

    // The port outlives this adapter.
    explicit CallableDocumentKeys(cloud::CallablePort& functions) : functions_(functions) {}

    Future<nlohmann::json> getDocumentKeys() override { return functions_.call(kFunctionName, nullptr); }

private:
    cloud::CallablePort& functions_;
};

}  // namespace quorvel
