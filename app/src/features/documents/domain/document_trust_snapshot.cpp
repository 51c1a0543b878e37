#include "features/documents/domain/document_trust_snapshot.h"

namespace quorvel::documents {

std::string DocumentTrustWorkspaceService::workspaceState(const Document& document) {
    if (document.isDeleted) {
        return "Trashed";
    }
    if (document.isInVault) {
        return "Vault";
    }
    if (document.isShared) {
        return "Shared";
    }
    return std::string(documentStatusName(document.status));
}

DocumentTrustSnapshot DocumentTrustWorkspaceService::build(std::int64_t accessEventCount,
                                                           std::int64_t enabledAutomationCount,
                                                           const Document& document, bool hasNextAction,
                                                           RiskLevel riskLevel) const {
    return DocumentTrustSnapshot{
        .ownerId = document.userId,
        .workspaceState = workspaceState(document),
        .riskLevel = riskLevel,
        .recentAccessCount = accessEventCount,
        .enabledAutomationCount = enabledAutomationCount,
        .hasNextAction = hasNextAction,
    };
}

}  // namespace quorvel::documents
