#pragma once

// The organisation's policy for this run: the values it manages, the names it holds that could
// not be used, and whether it could be read at all.

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/policy/enterprise_policy_keys.h"
#include "core/policy/policy_value.h"
#include "core/policy/telemetry_level.h"
#include "core/policy/update_channel.h"

namespace quorvel::policy {

// Where the policy came from: nowhere (no policy file, no policy store on this platform, or a
// failed read of the provider), or the machine and user policy files.
enum class EnterprisePolicySource {
    none,
    policyFiles,
};

std::string_view enterprisePolicySourceName(EnterprisePolicySource source);

// An immutable value. An absent field is not managed; a present value that could not be used
// leaves its field absent and its name in invalid(). A policy with a read error counts every
// name as invalid, so an unreadable policy manages everything in its most restrictive way.
class EnterprisePolicy {
public:
    using NameSet = std::set<std::string, std::less<>>;

    // The empty policy: source none, nothing managed.
    EnterprisePolicy() = default;

    // A policy of source policyFiles from values by name (a merge of the sources). Names are
    // compared trimmed and in any case with EnterprisePolicyKeys (a later value for the same key
    // replaces an earlier one); other names go to unknown() as written.
    static EnterprisePolicy parse(const PolicyValues& values);

    // A policy that could not be read: no values, empty sets, the user message of the failure.
    static EnterprisePolicy unreadable(EnterprisePolicySource source, std::string readError);

    EnterprisePolicySource source() const { return source_; }
    std::optional<TelemetryLevel> telemetryLevel() const { return telemetryLevel_; }
    std::optional<bool> autoUpdate() const { return autoUpdate_; }
    std::optional<UpdateChannel> updateChannel() const { return updateChannel_; }
    std::optional<bool> aiFeatures() const { return aiFeatures_; }
    std::optional<bool> cloudFeatures() const { return cloudFeatures_; }
    // Distinct lower-case domains in the policy's order.
    const std::optional<std::vector<std::string>>& allowedSignInDomains() const { return allowedSignInDomains_; }
    std::optional<bool> forceSso() const { return forceSso_; }
    // Policy names (EnterprisePolicyKeys spelling) present but not usable.
    const NameSet& invalid() const { return invalid_; }
    // Names that are no policy name, as written.
    const NameSet& unknown() const { return unknown_; }
    const std::optional<std::string>& readError() const { return readError_; }

    // True when the policy could not be read or the name is in invalid().
    bool isInvalid(std::string_view name) const;
    // True for one of the seven names when it is invalid or its value is present.
    bool manages(std::string_view name) const;
    // True when the policy could not be read or manages any of the seven names. Unknown names
    // alone manage nothing.
    bool managesAnything() const;
    // What the telemetry gate takes: the level (none when invalid) and whether it is invalid.
    TelemetryPolicyState telemetry() const;
    // An invalid or false AIFeatures / CloudFeatures blocks the area; an absent one does not.
    bool blocksAi() const;
    bool blocksCloud() const;

    // In this order: "source", "readError" when set, each present value under its policy name
    // (levels and channels by name), then "invalid" and "unknown" as sorted lists when not empty.
    nlohmann::ordered_json toDiagnostics() const;
    // "EnterprisePolicy(" + the diagnostics as a map text ("{source: none}") + ")".
    std::string toString() const;

    // Consistent with ==; an absent domain list hashes like an empty one.
    std::size_t hash() const;

    // Every field; the domain lists element by element, the name sets as sets.
    friend bool operator==(const EnterprisePolicy&, const EnterprisePolicy&) = default;

private:
    EnterprisePolicySource source_ = EnterprisePolicySource::none;
    std::optional<TelemetryLevel> telemetryLevel_;
    std::optional<bool> autoUpdate_;
    std::optional<UpdateChannel> updateChannel_;
    std::optional<bool> aiFeatures_;
    std::optional<bool> cloudFeatures_;
    std::optional<std::vector<std::string>> allowedSignInDomains_;
    std::optional<bool> forceSso_;
    NameSet invalid_;
    NameSet unknown_;
    std::optional<std::string> readError_;
};

// A diagnostics value as a map text: objects "{key: value, ...}", lists "[a, b]", texts bare.
std::string formatPolicyDiagnostics(const nlohmann::ordered_json& value);

}  // namespace quorvel::policy

template <>
struct std::hash<quorvel::policy::EnterprisePolicy> {
    std::size_t operator()(const quorvel::policy::EnterprisePolicy& policy) const noexcept { return policy.hash(); }
};
