#include "core/policy/enterprise_policy.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/policy/policy_value_parsers.h"
#include "regex/utf16.h"

namespace quorvel::policy {
namespace {

using Keys = EnterprisePolicyKeys;

constexpr std::size_t kKeyCount = Keys::all.size();

std::optional<std::size_t> keyIndex(std::string_view name) {
    const std::string folded = policyFold(name);
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (folded == policyFold(Keys::all[i])) {
            return i;
        }
    }
    return std::nullopt;
}

bool isKey(std::string_view name) {
    return std::find(Keys::all.begin(), Keys::all.end(), name) != Keys::all.end();
}

// Sorted as texts compare elsewhere in the application: by UTF-16 code units.
nlohmann::ordered_json sortedNames(const EnterprisePolicy::NameSet& names) {
    std::vector<std::string> sorted(names.begin(), names.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return regex::toUtf16(a) < regex::toUtf16(b);
    });
    return nlohmann::ordered_json(sorted);
}

void combine(std::size_t& seed, std::size_t value) {
    // boost::hash_combine's mixing step.
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
std::size_t hashOptional(const std::optional<T>& value) {
    return value ? std::hash<T>{}(*value) + 1 : 0;
}

void appendFormatted(std::string& out, const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) {
                out += ", ";
            }
            first = false;
            out += key;
            out += ": ";
            appendFormatted(out, item);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first) {
                out += ", ";
            }
            first = false;
            appendFormatted(out, item);
        }
        out += ']';
    } else if (value.is_string()) {
        out += value.get_ref<const std::string&>();
    } else {
        out += value.dump();
    }
}

}  // namespace

std::string_view enterprisePolicySourceName(EnterprisePolicySource source) {
    switch (source) {
    case EnterprisePolicySource::none: return "none";
    case EnterprisePolicySource::policyFiles: return "policyFiles";
    }
    return "none";
}

EnterprisePolicy EnterprisePolicy::parse(const PolicyValues& values) {
    EnterprisePolicy policy;
    policy.source_ = EnterprisePolicySource::policyFiles;

    std::array<const PolicyValue*, kKeyCount> kept{};
    for (const auto& [name, value] : values) {
        if (const auto index = keyIndex(name)) {
            kept[*index] = &value;
        } else {
            policy.unknown_.insert(name);
        }
    }

    // Runs a converter over the kept value of a key: the field, or the key in invalid().
    const auto convert = [&](std::string_view key, auto parser, auto& field) {
        const PolicyValue* raw = kept[*keyIndex(key)];
        if (raw == nullptr) {
            return;
        }
        field = parser(*raw);
        if (!field) {
            policy.invalid_.insert(std::string(key));
        }
    };
    convert(Keys::telemetryLevel, parsePolicyTelemetryLevel, policy.telemetryLevel_);
    convert(Keys::autoUpdate, parsePolicyBool, policy.autoUpdate_);
    convert(Keys::updateChannel, parsePolicyUpdateChannel, policy.updateChannel_);
    convert(Keys::aiFeatures, parsePolicyBool, policy.aiFeatures_);
    convert(Keys::cloudFeatures, parsePolicyBool, policy.cloudFeatures_);
    convert(Keys::allowedSignInDomains, parsePolicyDomains, policy.allowedSignInDomains_);
    convert(Keys::forceSso, parsePolicyBool, policy.forceSso_);
    return policy;
}

EnterprisePolicy EnterprisePolicy::unreadable(EnterprisePolicySource source, std::string readError) {
    EnterprisePolicy policy;
    policy.source_ = source;
    policy.readError_ = std::move(readError);
    return policy;
}

bool EnterprisePolicy::isInvalid(std::string_view name) const {
    return readError_.has_value() || invalid_.contains(name);
}

bool EnterprisePolicy::manages(std::string_view name) const {
    if (!isKey(name)) {
        return false;
    }
    if (isInvalid(name)) {
        return true;
    }
    if (name == Keys::telemetryLevel) return telemetryLevel_.has_value();
    if (name == Keys::autoUpdate) return autoUpdate_.has_value();
    if (name == Keys::updateChannel) return updateChannel_.has_value();
    if (name == Keys::aiFeatures) return aiFeatures_.has_value();
    if (name == Keys::cloudFeatures) return cloudFeatures_.has_value();
    if (name == Keys::allowedSignInDomains) return allowedSignInDomains_.has_value();
    return forceSso_.has_value();
}

bool EnterprisePolicy::managesAnything() const {
    return readError_.has_value() ||
           std::any_of(Keys::all.begin(), Keys::all.end(), [this](std::string_view name) { return manages(name); });
}

TelemetryPolicyState EnterprisePolicy::telemetry() const {
    const bool isTelemetryInvalid = isInvalid(Keys::telemetryLevel);
    return TelemetryPolicyState{isTelemetryInvalid ? std::nullopt : telemetryLevel_, isTelemetryInvalid};
}

bool EnterprisePolicy::blocksAi() const { return isInvalid(Keys::aiFeatures) || aiFeatures_ == false; }

bool EnterprisePolicy::blocksCloud() const { return isInvalid(Keys::cloudFeatures) || cloudFeatures_ == false; }

nlohmann::ordered_json EnterprisePolicy::toDiagnostics() const {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["source"] = enterprisePolicySourceName(source_);
    if (readError_) {
        map["readError"] = *readError_;
    }
    if (telemetryLevel_) {
        map[std::string(Keys::telemetryLevel)] = telemetryLevelName(*telemetryLevel_);
    }
    if (autoUpdate_) {
        map[std::string(Keys::autoUpdate)] = *autoUpdate_;
    }
    if (updateChannel_) {
        map[std::string(Keys::updateChannel)] = updateChannelName(*updateChannel_);
    }
    if (aiFeatures_) {
        map[std::string(Keys::aiFeatures)] = *aiFeatures_;
    }
    if (cloudFeatures_) {
        map[std::string(Keys::cloudFeatures)] = *cloudFeatures_;
    }
    if (allowedSignInDomains_) {
        map[std::string(Keys::allowedSignInDomains)] = *allowedSignInDomains_;
    }
    if (forceSso_) {
        map[std::string(Keys::forceSso)] = *forceSso_;
    }
    if (!invalid_.empty()) {
        map["invalid"] = sortedNames(invalid_);
    }
    if (!unknown_.empty()) {
        map["unknown"] = sortedNames(unknown_);
    }
    return map;
}

std::string EnterprisePolicy::toString() const {
    return "EnterprisePolicy(" + formatPolicyDiagnostics(toDiagnostics()) + ")";
}

std::size_t EnterprisePolicy::hash() const {
    std::size_t seed = static_cast<std::size_t>(source_);
    combine(seed, hashOptional(telemetryLevel_));
    combine(seed, hashOptional(autoUpdate_));
    combine(seed, hashOptional(updateChannel_));
    combine(seed, hashOptional(aiFeatures_));
    combine(seed, hashOptional(cloudFeatures_));
    combine(seed, hashOptional(forceSso_));
    if (allowedSignInDomains_) {
        for (const std::string& domain : *allowedSignInDomains_) {
            combine(seed, std::hash<std::string>{}(domain));
        }
    }
    // std::set iterates in order, so equal sets hash alike.
    for (const NameSet* names : {&invalid_, &unknown_}) {
        combine(seed, names->size());
        for (const std::string& name : *names) {
            combine(seed, std::hash<std::string>{}(name));
        }
    }
    combine(seed, hashOptional(readError_));
    return seed;
}

std::string formatPolicyDiagnostics(const nlohmann::ordered_json& value) {
    std::string out;
    appendFormatted(out, value);
    return out;
}

}  // namespace quorvel::policy
