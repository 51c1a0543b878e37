#pragma once

// Reading the organisation policy once: from the policy files, or nothing where there is no
// policy store.

#include <functional>
#include <memory>
#include <optional>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"
#include "core/policy/enterprise_policy.h"
#include "core/policy/policy_value.h"

namespace quorvel::policy {

class EnterprisePolicyReader {
public:
    virtual ~EnterprisePolicyReader() = default;

    // The policy; never fails (a failed read gives a policy with a read error).
    virtual Future<EnterprisePolicy> read() = 0;
    // False for a reader that stands for "no policy store": until its policy is known nothing
    // needs to count as blocked.
    virtual bool readsPolicyStore() const = 0;
};

// Always the empty policy.
class NoEnterprisePolicyReader final : public EnterprisePolicyReader {
public:
    explicit NoEnterprisePolicyReader(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<EnterprisePolicy> read() override;
    bool readsPolicyStore() const override { return false; }

private:
    Scheduler& scheduler_;
};

// Reads one policy source: the machine's (machine true) or the user's; none when it does not
// exist; throws when it exists but cannot be read.
using PolicyHiveReader = std::function<std::optional<PolicyValues>(bool machine)>;

// The machine values first, then the user values whose names the machine did not already give.
// Names are compared as the policy compares them (trimmed, any case), so a machine value always
// hides a user value of the same policy name.
PolicyValues mergePolicyHives(const std::optional<PolicyValues>& machine, const std::optional<PolicyValues>& user);

// The policy of the machine and user policy files: the empty policy when neither exists, else the
// parse of their merge. A read failure logs "WindowsRegistryPolicyReader.read failed" with the
// error and gives EnterprisePolicy::unreadable(policyFiles, the user message of the error), which
// blocks everything the policy governs.
class PolicyFileReader final : public EnterprisePolicyReader {
public:
    // `logger` is borrowed and must outlive the reader.
    PolicyFileReader(Scheduler& scheduler, PolicyHiveReader readHive, AppLogger& logger = AppLogger::shared());

    Future<EnterprisePolicy> read() override;
    bool readsPolicyStore() const override { return true; }

    // The same read, synchronously.
    EnterprisePolicy readNow() const;

private:
    Scheduler& scheduler_;
    PolicyHiveReader readHive_;
    AppLogger& logger_;
};

// The reader of this platform: the policy files. No switch turns organisation policy off; tests
// build the reader they need themselves.
std::unique_ptr<EnterprisePolicyReader> enterprisePolicyReaderForPlatform(Scheduler& scheduler);

}  // namespace quorvel::policy
