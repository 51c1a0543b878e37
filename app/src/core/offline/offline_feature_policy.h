#pragma once

// What each feature area can still do without a network, and how that is worded.

#include <array>
#include <string>
#include <string_view>

#include "core/offline/offline_feature.h"

namespace quorvel::offline {

// One feature's offline abilities. Texts are English sources, translated where they are shown.
struct OfflineFeatureCapability {
    QuorvelOfflineFeature feature = QuorvelOfflineFeature::documents;
    std::string_view label;
    bool readOffline = false;
    bool draftOffline = false;
    bool queueWrites = false;
    // Said when an action of this feature cannot go ahead offline.
    std::string_view offlineMessage;

    // The text for `action` while offline: what still works, or the offline message.
    std::string messageFor(OfflineActionType action) const;

    friend bool operator==(const OfflineFeatureCapability&, const OfflineFeatureCapability&) = default;
};

// The application's fixed table: one capability per feature, in the features' order.
class OfflineFeaturePolicy {
public:
    OfflineFeaturePolicy();

    // Every feature has one. Throws std::out_of_range only for a value outside the enumeration.
    const OfflineFeatureCapability& capabilityFor(QuorvelOfflineFeature feature) const;

    friend bool operator==(const OfflineFeaturePolicy&, const OfflineFeaturePolicy&) = default;

private:
    std::array<OfflineFeatureCapability, kQuorvelOfflineFeatures.size()> capabilities_;
};

}  // namespace quorvel::offline
