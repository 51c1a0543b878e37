#include "core/policy/enterprise_policy_reader.h"

#include <exception>
#include <set>
#include <string>
#include <utility>

#include "core/policy/policy_file.h"
#include "core/policy/policy_value_parsers.h"
#include "shared/errors/user_message.h"

namespace quorvel::policy {
namespace {

constexpr std::string_view kReadFailedWarning = "WindowsRegistryPolicyReader.read failed";

std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& typed) {
        return typed.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

Future<EnterprisePolicy> NoEnterprisePolicyReader::read() { return makeReadyFuture(scheduler_, EnterprisePolicy()); }

PolicyValues mergePolicyHives(const std::optional<PolicyValues>& machine, const std::optional<PolicyValues>& user) {
    PolicyValues merged;
    std::set<std::string, std::less<>> taken;
    for (const std::optional<PolicyValues>* hive : {&machine, &user}) {
        if (!hive->has_value()) {
            continue;
        }
        for (const auto& [name, value] : **hive) {
            if (taken.insert(policyFold(name)).second) {
                merged.emplace_back(name, value);
            }
        }
    }
    return merged;
}

PolicyFileReader::PolicyFileReader(Scheduler& scheduler, PolicyHiveReader readHive, AppLogger& logger)
    : scheduler_(scheduler), readHive_(std::move(readHive)), logger_(logger) {}

Future<EnterprisePolicy> PolicyFileReader::read() { return makeReadyFuture(scheduler_, readNow()); }

EnterprisePolicy PolicyFileReader::readNow() const {
    try {
        if (!readHive_) {
            throw std::logic_error("no policy source reader");
        }
        const std::optional<PolicyValues> machine = readHive_(true);
        const std::optional<PolicyValues> user = readHive_(false);
        if (!machine && !user) {
            return EnterprisePolicy();
        }
        return EnterprisePolicy::parse(mergePolicyHives(machine, user));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        logger_.warning(kReadFailedWarning, errorText(error));
        return EnterprisePolicy::unreadable(EnterprisePolicySource::policyFiles, userMessageFor(error));
    }
}

std::unique_ptr<EnterprisePolicyReader> enterprisePolicyReaderForPlatform(Scheduler& scheduler) {
    return std::make_unique<PolicyFileReader>(scheduler, [](bool machine) { return readPolicyHive(machine); });
}

}  // namespace quorvel::policy
