#pragma once

// The feature areas whose actions the offline guard rules on, the kinds of action, and the
// guard's possible answers. Names are the members' own names ("pdfTools", "runRemoteJob").

#include <array>
#include <string_view>

namespace quorvel::offline {

// Declaration order is fixed: the capability table follows it.
enum class QuorvelOfflineFeature {
    documents,
    search,
    scanner,
    ocr,
    aiStudio,
    pdfTools,
    signatures,
    vault,
    ledgerine,
    workflows,
    payments,
    sharing
};

enum class OfflineActionType { read, createDraft, write, runRemoteJob };

enum class OfflineActionDecision { runNow, allowOffline, queue, disable };

inline constexpr std::array<QuorvelOfflineFeature, 12> kQuorvelOfflineFeatures{
    QuorvelOfflineFeature::documents,  QuorvelOfflineFeature::search,   QuorvelOfflineFeature::scanner,
    QuorvelOfflineFeature::ocr,        QuorvelOfflineFeature::aiStudio, QuorvelOfflineFeature::pdfTools,
    QuorvelOfflineFeature::signatures, QuorvelOfflineFeature::vault,    QuorvelOfflineFeature::ledgerine,
    QuorvelOfflineFeature::workflows,  QuorvelOfflineFeature::payments, QuorvelOfflineFeature::sharing};

inline constexpr std::array<OfflineActionType, 4> kOfflineActionTypes{
    OfflineActionType::read, OfflineActionType::createDraft, OfflineActionType::write, OfflineActionType::runRemoteJob};

std::string_view offlineFeatureName(QuorvelOfflineFeature feature);
std::string_view offlineActionTypeName(OfflineActionType action);
std::string_view offlineActionDecisionName(OfflineActionDecision decision);

}  // namespace quorvel::offline
