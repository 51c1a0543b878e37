#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quorvel::navigation {

// The part of the organisation policy that destination rules read. The full policy record belongs
// to the app services area; until it exists this holds the least the rules need.
struct EnterprisePolicy {
    // Policy area names as the policy file spells them.
    static constexpr std::string_view kAiFeaturesArea = "AIFeatures";
    static constexpr std::string_view kCloudFeaturesArea = "CloudFeatures";

    std::optional<bool> aiFeatures;     // none leaves the area on
    std::optional<bool> cloudFeatures;  // none leaves the area on
    bool unreadable = false;            // the policy could not be read at all
    std::set<std::string, std::less<>> invalidAreas;

    // True when the policy could not be read or lists the area as invalid.
    bool isInvalid(std::string_view area) const { return unreadable || invalidAreas.contains(area); }
};

}  // namespace quorvel::navigation
