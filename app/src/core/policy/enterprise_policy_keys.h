#pragma once

// The value names an organisation writes into its policy, in their fixed order.

#include <array>
#include <string_view>

namespace quorvel::policy {

struct EnterprisePolicyKeys {
    static constexpr std::string_view telemetryLevel = "TelemetryLevel";
    static constexpr std::string_view autoUpdate = "AutoUpdate";
    static constexpr std::string_view updateChannel = "UpdateChannel";
    static constexpr std::string_view aiFeatures = "AIFeatures";
    static constexpr std::string_view cloudFeatures = "CloudFeatures";
    static constexpr std::string_view allowedSignInDomains = "AllowedSignInDomains";
    static constexpr std::string_view forceSso = "ForceSSO";

    static constexpr std::array<std::string_view, 7> all{
        telemetryLevel, autoUpdate, updateChannel, aiFeatures, cloudFeatures, allowedSignInDomains, forceSso,
    };
};

}  // namespace quorvel::policy
