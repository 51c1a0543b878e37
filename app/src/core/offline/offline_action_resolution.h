#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/offline_feature.h"

namespace quorvel::offline {

// The guard's answer for one action at one moment. It is not updated later: a screen resolves
// again when the connection or the organisation's rules change.
struct OfflineActionResolution {
    QuorvelOfflineFeature feature = QuorvelOfflineFeature::documents;
    OfflineActionType action = OfflineActionType::read;
    OfflineActionDecision decision = OfflineActionDecision::runNow;
    // English UI text, except the organisation's refusal, which is already in the UI language.
    std::string message;
    // The screen should show the message.
    bool showBanner = false;
    // The screen should disable the control that starts the action.
    bool disableControl = false;

    // Everything but `disable`.
    bool canProceed() const { return decision != OfflineActionDecision::disable; }

    // {"feature", "action", "decision" (by name), "message", "showBanner", "disableControl",
    // "canProceed"}, in that order.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const OfflineActionResolution&, const OfflineActionResolution&) = default;
};

}  // namespace quorvel::offline
