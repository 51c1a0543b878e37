#include "core/policy/cloud_upload_disclosure.h"

#include <exception>
#include <utility>

#include "l10n/app_localizations.h"
#include "shared/errors/cloud_refusals.h"

namespace quorvel::policy {
namespace {

// The capture text names how many captures are uploaded; one at a time here.
constexpr std::int64_t kCapturesPerUpload = 1;

const AppLocalizations& catalogOr(const AppLocalizations* l10n) {
    return l10n != nullptr ? *l10n : currentAppLocalizations();
}

}  // namespace

std::string_view cloudUploadPurposeName(CloudUploadPurpose purpose) {
    switch (purpose) {
    case CloudUploadPurpose::conversion: return "conversion";
    case CloudUploadPurpose::photoProcessing: return "photoProcessing";
    case CloudUploadPurpose::captureReconstruction: return "captureReconstruction";
    case CloudUploadPurpose::webVideoRender: return "webVideoRender";
    case CloudUploadPurpose::videoProjectSync: return "videoProjectSync";
    case CloudUploadPurpose::textRecognition: return "textRecognition";
    }
    return "conversion";
}

std::string_view cloudUploadDecisionName(CloudUploadDecision decision) {
    switch (decision) {
    case CloudUploadDecision::proceed: return "proceed";
    case CloudUploadDecision::declined: return "declined";
    case CloudUploadDecision::offline: return "offline";
    case CloudUploadDecision::blockedByOrganization: return "blockedByOrganization";
    }
    return "declined";
}

std::optional<CloudUploadDecision> cloudUploadUnavailable(const CloudUploadConditions& conditions) {
    if (conditions.cloudBlocked) {
        return CloudUploadDecision::blockedByOrganization;
    }
    if (conditions.offline) {
        return CloudUploadDecision::offline;
    }
    return std::nullopt;
}

Future<CloudUploadDecision> decideCloudUpload(Scheduler& scheduler, std::shared_ptr<CloudUploadSession> session,
                                              const CloudUploadConditions& conditions, CloudUploadPurpose purpose,
                                              const CloudUploadAsk& ask) {
    if (const auto refusal = cloudUploadUnavailable(conditions)) {
        return makeReadyFuture(scheduler, *refusal);
    }
    if (session && session->hasAccepted(purpose)) {
        return makeReadyFuture(scheduler, CloudUploadDecision::proceed);
    }
    Future<bool> answer;
    try {
        if (ask) {
            answer = ask();
        }
    } catch (...) {
        answer = Future<bool>();
    }
    if (!answer.valid()) {
        return makeReadyFuture(scheduler, CloudUploadDecision::declined);
    }
    return answer
        .then([session, purpose](bool accepted) {
            if (!accepted) {
                return CloudUploadDecision::declined;
            }
            if (session) {
                session->accept(purpose);
            }
            return CloudUploadDecision::proceed;
        })
        .recover([](const std::exception_ptr&) { return CloudUploadDecision::declined; });
}

std::optional<std::string> cloudUploadRefusalMessage(CloudUploadDecision decision, const AppLocalizations* l10n) {
    switch (decision) {
    case CloudUploadDecision::blockedByOrganization: return cloudManagedByOrganizationMessage(&catalogOr(l10n));
    case CloudUploadDecision::offline: return catalogOr(l10n).text("cloudUploadOffline");
    case CloudUploadDecision::proceed:
    case CloudUploadDecision::declined: break;
    }
    return std::nullopt;
}

std::string cloudUploadFileName(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string cloudUploadExplanation(CloudUploadPurpose purpose, std::string_view fileName,
                                   const AppLocalizations* l10n) {
    const AppLocalizations& catalog = catalogOr(l10n);
    const MessageArgs withFile{{"fileName", std::string(fileName)}};
    switch (purpose) {
    case CloudUploadPurpose::conversion: return catalog.format("cloudUploadConvertBody", withFile);
    case CloudUploadPurpose::photoProcessing: return catalog.format("cloudUploadPhotoBody", withFile);
    case CloudUploadPurpose::captureReconstruction:
        return catalog.format("cloudUploadCaptureBody", MessageArgs{{"count", kCapturesPerUpload}});
    case CloudUploadPurpose::webVideoRender: return catalog.text("cloudUploadWebRenderBody");
    case CloudUploadPurpose::videoProjectSync: return catalog.format("cloudUploadProjectSyncBody", withFile);
    case CloudUploadPurpose::textRecognition: return catalog.format("cloudUploadOcrBody", withFile);
    }
    return catalog.format("cloudUploadConvertBody", withFile);
}

}  // namespace quorvel::policy
