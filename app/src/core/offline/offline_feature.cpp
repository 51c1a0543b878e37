#include "core/offline/offline_feature.h"

namespace quorvel::offline {

std::string_view offlineFeatureName(QuorvelOfflineFeature feature) {
    switch (feature) {
        case QuorvelOfflineFeature::documents:
            return "documents";
        case QuorvelOfflineFeature::search:
            return "search";
        case QuorvelOfflineFeature::scanner:
            return "scanner";
        case QuorvelOfflineFeature::ocr:
            return "ocr";
        case QuorvelOfflineFeature::aiStudio:
            return "aiStudio";
        case QuorvelOfflineFeature::pdfTools:
            return "pdfTools";
        case QuorvelOfflineFeature::signatures:
            return "signatures";
        case QuorvelOfflineFeature::vault:
            return "vault";
        case QuorvelOfflineFeature::ledgerine:
            return "ledgerine";
        case QuorvelOfflineFeature::workflows:
            return "workflows";
        case QuorvelOfflineFeature::payments:
            return "payments";
        case QuorvelOfflineFeature::sharing:
            return "sharing";
    }
    return "unknown";
}

std::string_view offlineActionTypeName(OfflineActionType action) {
    switch (action) {
        case OfflineActionType::read:
            return "read";
        case OfflineActionType::createDraft:
            return "createDraft";
        case OfflineActionType::write:
            return "write";
        case OfflineActionType::runRemoteJob:
            return "runRemoteJob";
    }
    return "unknown";
}

std::string_view offlineActionDecisionName(OfflineActionDecision decision) {
    switch (decision) {
        case OfflineActionDecision::runNow:
            return "runNow";
        case OfflineActionDecision::allowOffline:
            return "allowOffline";
        case OfflineActionDecision::queue:
            return "queue";
        case OfflineActionDecision::disable:
            return "disable";
    }
    return "unknown";
}

}  // namespace quorvel::offline
