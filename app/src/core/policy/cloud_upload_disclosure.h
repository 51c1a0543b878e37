#pragma once

// Before the first upload of a kind in a run, the user is told what will be sent and where it
// stays, and must agree; the answer holds for the rest of the run. Uploads are refused without
// asking while the organisation blocks cloud features or the device is offline.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel {
class AppLocalizations;
}

namespace quorvel::policy {

// What the upload is for; it chooses the disclosure's explanation.
enum class CloudUploadPurpose {
    conversion,
    photoProcessing,
    captureReconstruction,
    webVideoRender,
    videoProjectSync,
    textRecognition,
};

enum class CloudUploadDecision {
    proceed,                // upload now
    declined,               // cancelled, closed, or the disclosure could not be shown
    offline,
    blockedByOrganization,
};

std::string_view cloudUploadPurposeName(CloudUploadPurpose purpose);
std::string_view cloudUploadDecisionName(CloudUploadDecision decision);

// The purposes the user accepted in this run. Kept in memory only, so the next start asks again.
class CloudUploadSession {
public:
    bool hasAccepted(CloudUploadPurpose purpose) const { return accepted_.contains(purpose); }
    void accept(CloudUploadPurpose purpose) { accepted_.insert(purpose); }

private:
    std::set<CloudUploadPurpose> accepted_;
};

// What is known before anyone is asked.
struct CloudUploadConditions {
    bool cloudBlocked = true;  // by the organisation, or its policy is not known yet
    bool offline = false;
};

// blockedByOrganization, else offline, else none.
std::optional<CloudUploadDecision> cloudUploadUnavailable(const CloudUploadConditions& conditions);

// Shows the disclosure and gives true when the user pressed "Continue"; false when they did not
// or it could not be shown.
using CloudUploadAsk = std::function<Future<bool>()>;

// The first that holds: blocked, offline, the purpose already accepted (proceed). Otherwise asks;
// "Continue" accepts the purpose for the session and proceeds, anything else (a failed or empty
// ask included) is declined.
Future<CloudUploadDecision> decideCloudUpload(Scheduler& scheduler, std::shared_ptr<CloudUploadSession> session,
                                              const CloudUploadConditions& conditions, CloudUploadPurpose purpose,
                                              const CloudUploadAsk& ask);

// The text that explains a refusal: the organisation text or the offline text; none for proceed
// and declined (a user who cancelled is told nothing). `l10n`: the current catalog when absent.
std::optional<std::string> cloudUploadRefusalMessage(CloudUploadDecision decision,
                                                     const AppLocalizations* l10n = nullptr);

// The file name a disclosure shows: the part of the path after its last "/" or "\".
std::string cloudUploadFileName(std::string_view path);

// The disclosure's explanation for the purpose, naming the file where the text does.
std::string cloudUploadExplanation(CloudUploadPurpose purpose, std::string_view fileName,
                                   const AppLocalizations* l10n = nullptr);

}  // namespace quorvel::policy
