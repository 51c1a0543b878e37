#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "cloud/callable_port.h"
#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "features/documents/data/public_document_share.h"

namespace quorvel::documents {

// Public read-only links to library documents, made and resolved by the server's functions.
class PublicDocumentShareService {
public:
    static constexpr const char* kCreateFunction = "createPublicDocumentShare";
    static constexpr const char* kResolveFunction = "getPublicDocumentShare";
    // Every link the app makes lives this long.
    static constexpr int kTtlDays = 30;
    static constexpr Scheduler::Duration kCallTimeout = std::chrono::seconds(30);

    // `cloudFeaturesBlocked`: whether the organisation blocks cloud features now; empty: the
    // process-wide policy gate.
    PublicDocumentShareService(Scheduler& scheduler, cloud::CallablePort& functions,
                               std::function<bool()> cloudFeaturesBlocked = {});

    // Fails with CloudFeaturesDisabled before anything is sent when policy blocks cloud features,
    // with ShareLinkFailure when the server refused for an organisation's policy, else with the
    // call's own failure (or PublicDocumentShareFormatError for an answer of the wrong shape).
    Future<PublicDocumentShareResult> create(const std::string& documentId);
    // Every failure as the call reported it.
    Future<PublicDocumentShare> resolve(const std::string& shareId);

private:
    Scheduler& scheduler_;
    cloud::CallablePort& functions_;
    std::function<bool()> cloudFeaturesBlocked_;
};

}  // namespace quorvel::documents
