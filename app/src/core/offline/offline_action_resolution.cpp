#include "core/offline/offline_action_resolution.h"

namespace quorvel::offline {

nlohmann::ordered_json OfflineActionResolution::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["feature"] = offlineFeatureName(feature);
    json["action"] = offlineActionTypeName(action);
    json["decision"] = offlineActionDecisionName(decision);
    json["message"] = message;
    json["showBanner"] = showBanner;
    json["disableControl"] = disableControl;
    json["canProceed"] = canProceed();
    return json;
}

}  // namespace quorvel::offline
