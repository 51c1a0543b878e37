#include "features/documents/domain/risk_level.h"

#include <array>

namespace quorvel::documents {

std::string_view riskLevelName(RiskLevel level) {
    switch (level) {
        case RiskLevel::none: return "none";
        case RiskLevel::low: return "low";
        case RiskLevel::medium: return "medium";
        case RiskLevel::high: return "high";
        case RiskLevel::critical: return "critical";
    }
    return "none";
}

std::optional<RiskLevel> riskLevelNamed(std::string_view name) {
    for (const RiskLevel level : {RiskLevel::none, RiskLevel::low, RiskLevel::medium, RiskLevel::high,
                                  RiskLevel::critical}) {
        if (riskLevelName(level) == name) {
            return level;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::documents
