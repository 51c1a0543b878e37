#pragma once

#include <optional>
#include <string_view>

namespace quorvel::documents {

// The risk level of a document analysis; its name is shown as text. (The analysis itself lives in
// the AI core; the library only carries the level.)
enum class RiskLevel { none, low, medium, high, critical };

std::string_view riskLevelName(RiskLevel level);
std::optional<RiskLevel> riskLevelNamed(std::string_view name);

}  // namespace quorvel::documents
