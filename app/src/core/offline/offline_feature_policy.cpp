#include "core/offline/offline_feature_policy.h"

#include <cstddef>
#include <stdexcept>

namespace quorvel::offline {

namespace {

using F = QuorvelOfflineFeature;

constexpr std::array<OfflineFeatureCapability, kQuorvelOfflineFeatures.size()> kCapabilities{{
    {F::documents, "Documents", true, true, true,
     "Documents can be viewed offline when cached. New uploads will sync when you reconnect."},
    {F::search, "Search", true, false, false, "Search is limited while offline. Reconnect for cloud and AI results."},
    {F::scanner, "Scanner", true, true, true,
     "Scans and on-device OCR can run offline. Cloud indexing and sync resume when you reconnect."},
    {F::ocr, "OCR", true, true, true,
     "On-device OCR is available offline. Cloud indexing and advanced extraction resume when you reconnect."},
    {F::aiStudio, "AI Studio", true, true, true,
     "AI Studio drafts are available offline. Generation runs when you reconnect."},
    {F::pdfTools, "PDF Tools", true, true, true,
     "Local PDF edits can continue offline. Cloud conversion starts when you reconnect."},
    {F::signatures, "Signatures", true, true, true,
     "Signature drafts can be prepared offline. Sending requires a connection."},
    {F::vault, "Vault", true, true, true,
     "Offline vault items remain available on this device. Cloud vault sync resumes when you reconnect."},
    {F::ledgerine, "Ledgerine", true, true, true,
     "Ledgerine drafts can be captured offline. Extraction, sync, and exports need a connection."},
    {F::workflows, "Workflows", true, true, true,
     "Workflow drafts can be edited offline. Runs and integrations start when you reconnect."},
    {F::payments, "Payments", false, false, false,
     "Payments require a live connection. Please reconnect before continuing."},
    {F::sharing, "Sharing", true, true, true,
     "Share drafts can be prepared offline. Links and invitations are sent when you reconnect."},
}};

// capabilityFor indexes by the enumeration's value.
constexpr bool tableFollowsDeclarationOrder() {
    for (std::size_t i = 0; i < kCapabilities.size(); ++i) {
        if (kCapabilities[i].feature != kQuorvelOfflineFeatures[i] ||
            static_cast<std::size_t>(kQuorvelOfflineFeatures[i]) != i) {
            return false;
        }
    }
    return true;
}
static_assert(tableFollowsDeclarationOrder());

}  // namespace

std::string OfflineFeatureCapability::messageFor(OfflineActionType action) const {
    const std::string name(label);
    if (action == OfflineActionType::read && readOffline) {
        return name + " is available offline.";
    }
    if (action == OfflineActionType::createDraft && draftOffline) {
        return name + " drafts are saved on this device and sync later.";
    }
    if (action == OfflineActionType::write && queueWrites) {
        return name + " changes are queued and sync when you reconnect.";
    }
    return std::string(offlineMessage);
}

OfflineFeaturePolicy::OfflineFeaturePolicy() : capabilities_(kCapabilities) {}

const OfflineFeatureCapability& OfflineFeaturePolicy::capabilityFor(QuorvelOfflineFeature feature) const {
    const auto index = static_cast<std::size_t>(feature);
    if (index >= capabilities_.size()) {
        throw std::out_of_range("no offline capability for feature value " + std::to_string(index));
    }
    return capabilities_[index];
}

}  // namespace quorvel::offline
