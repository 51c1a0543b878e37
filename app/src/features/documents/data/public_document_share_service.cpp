#include "features/documents/data/public_document_share_service.h"

#include <optional>
#include <utility>

#include "cloud/backend_failure.h"
#include "core/policy/cloud_features_gate.h"
#include "shared/errors/cloud_refusals.h"

namespace quorvel::documents {

namespace {

// A refusal for an organisation's policy becomes ShareLinkFailure; the rest passes unchanged.
void rethrowCreateFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::CallableFailure& failure) {
        std::optional<std::string> reason;
        const nlohmann::json& details = failure.details();
        if (details.is_object()) {
            const auto found = details.find("reason");
            if (found != details.end() && found->is_string()) {
                reason = found->get<std::string>();
            }
        }
        const ShareLinkProblem problem = shareLinkProblemFromCallable(reason, failure.code());
        if (isOrganizationShareProblem(problem)) {
            throw ShareLinkFailure(problem);
        }
        throw;
    }
}

}  // namespace

PublicDocumentShareService::PublicDocumentShareService(Scheduler& scheduler, cloud::CallablePort& functions,
                                                       std::function<bool()> cloudFeaturesBlocked)
    : scheduler_(scheduler), functions_(functions), cloudFeaturesBlocked_(std::move(cloudFeaturesBlocked)) {}

Future<PublicDocumentShareResult> PublicDocumentShareService::create(const std::string& documentId) {
    bool blocked = true;
    try {
        blocked = cloudFeaturesBlocked_ ? cloudFeaturesBlocked_() : policy::cloudFeaturesBlockedNow();
    } catch (...) {
        blocked = true;
    }
    if (blocked) {
        return makeFailedFuture<PublicDocumentShareResult>(scheduler_, CloudFeaturesDisabled(kCreateFunction));
    }
    Future<nlohmann::json> call;
    try {
        call = functions_.call(kCreateFunction, {{"documentId", documentId}, {"ttlDays", kTtlDays}}, kCallTimeout);
    } catch (...) {
        return makeFailedFuture<PublicDocumentShareResult>(scheduler_, std::current_exception());
    }
    return call
        .recover([](std::exception_ptr error) -> nlohmann::json {
            rethrowCreateFailure(error);
            return nullptr;
        })
        .then([](const nlohmann::json& answer) { return PublicDocumentShareResult::fromMap(answer); });
}

Future<PublicDocumentShare> PublicDocumentShareService::resolve(const std::string& shareId) {
    Future<nlohmann::json> call;
    try {
        call = functions_.call(kResolveFunction, {{"shareId", shareId}}, kCallTimeout);
    } catch (...) {
        return makeFailedFuture<PublicDocumentShare>(scheduler_, std::current_exception());
    }
    return call.then([](const nlohmann::json& answer) { return PublicDocumentShare::fromMap(answer); });
}

}  // namespace quorvel::documents
