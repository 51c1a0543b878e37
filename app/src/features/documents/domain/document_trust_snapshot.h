#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "features/documents/domain/document.h"
#include "features/documents/domain/risk_level.h"

namespace quorvel::documents {

// A small summary of one document for the "Trusted workspace" panel.
struct DocumentTrustSnapshot {
    std::string ownerId{};
    std::string workspaceState{};  // "Trashed", "Vault", "Shared" or the status name
    RiskLevel riskLevel = RiskLevel::none;
    std::int64_t recentAccessCount = 0;
    std::int64_t enabledAutomationCount = 0;
    bool hasNextAction = false;

    friend bool operator==(const DocumentTrustSnapshot&, const DocumentTrustSnapshot&) = default;
};

// Builds trust snapshots from values its caller gathered (access events among the document's last
// 25, enabled workflows, whether a next action exists, the analysis's risk level).
class DocumentTrustWorkspaceService {
public:
    // The first that applies: "Trashed" in the trash, "Vault" in the vault, "Shared" when shared,
    // else the DocumentStatus name.
    static std::string workspaceState(const Document& document);

    DocumentTrustSnapshot build(std::int64_t accessEventCount, std::int64_t enabledAutomationCount,
                                const Document& document, bool hasNextAction, RiskLevel riskLevel) const;
};

}  // namespace quorvel::documents
