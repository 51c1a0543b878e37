// Arbitrary bytes as the text of an organisation policy file: the file parser, the policy built
// from its values (alone and merged over itself), the sign-in rules that follow and the domain
// converter over every value. None may crash, and:
// - a text that parses once parses again to the same values, and to an equal policy and hash;
// - only the seven policy names can be invalid, and a name is managed exactly when its value is
//   present or invalid;
// - every domain of a domain list is a policy domain, and none repeats.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/policy/enterprise_policy.h"
#include "core/policy/enterprise_policy_reader.h"
#include "core/policy/policy_file.h"
#include "core/policy/policy_value_parsers.h"
#include "core/policy/sign_in_policy.h"

namespace {

using namespace quorvel::policy;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkDomains(const PolicyValue& value) {
    const auto domains = parsePolicyDomains(value);
    if (!domains) {
        return;
    }
    check(!domains->empty());
    for (std::size_t i = 0; i < domains->size(); ++i) {
        check(isPolicyDomain((*domains)[i]));
        check(std::find(domains->begin() + static_cast<std::ptrdiff_t>(i) + 1, domains->end(), (*domains)[i]) ==
              domains->end());
    }
}

bool fieldPresent(const EnterprisePolicy& policy, std::string_view key) {
    using Keys = EnterprisePolicyKeys;
    if (key == Keys::telemetryLevel) return policy.telemetryLevel().has_value();
    if (key == Keys::autoUpdate) return policy.autoUpdate().has_value();
    if (key == Keys::updateChannel) return policy.updateChannel().has_value();
    if (key == Keys::aiFeatures) return policy.aiFeatures().has_value();
    if (key == Keys::cloudFeatures) return policy.cloudFeatures().has_value();
    if (key == Keys::allowedSignInDomains) return policy.allowedSignInDomains().has_value();
    return policy.forceSso().has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PolicyValues values;
    try {
        values = parsePolicyFile(text);
    } catch (const PolicyFileError&) {
        return 0;
    }
    check(parsePolicyFile(text) == values);

    const EnterprisePolicy policy = EnterprisePolicy::parse(values);
    const EnterprisePolicy again = EnterprisePolicy::parse(parsePolicyFile(text));
    check(policy == again && policy.hash() == again.hash());
    for (const std::string& name : policy.invalid()) {
        check(std::find(EnterprisePolicyKeys::all.begin(), EnterprisePolicyKeys::all.end(), name) !=
              EnterprisePolicyKeys::all.end());
    }
    for (const std::string_view key : EnterprisePolicyKeys::all) {
        check(!(fieldPresent(policy, key) && policy.isInvalid(key)));
        check(policy.manages(key) == (fieldPresent(policy, key) || policy.isInvalid(key)));
    }
    (void)policy.toString();
    (void)policy.toDiagnostics();
    (void)policy.telemetry();

    const EnterprisePolicy merged = EnterprisePolicy::parse(mergePolicyHives(values, values));
    check(merged.blocksAi() == EnterprisePolicy::parse(mergePolicyHives(values, std::nullopt)).blocksAi());

    const SignInPolicy signIn = SignInPolicy::fromEnterprisePolicy(policy);
    (void)signIn.toString();
    (void)signIn.domainsLabel();
    for (const auto& [name, value] : values) {
        checkDomains(value);
        (void)parsePolicyBool(value);
        if (const std::string* valueText = value.asText()) {
            (void)signIn.allowsEmail(*valueText);
            (void)emailDomain(*valueText);
        }
        (void)signIn.allowsEmail(name);
    }
    return 0;
}
