#include "qv_policy.h"

#include <iostream>
#include <string_view>

#include "core/async/manual_scheduler.h"
#include "core/policy/enterprise_policy_reader.h"
#include "core/policy/policy_file.h"
#include "core/policy/sign_in_policy.h"

namespace {

using namespace quorvel::policy;

int policyUsage() {
    std::cerr << "usage: qv policy show [--machine FILE] [--user FILE]\n";
    return 2;
}

std::string telemetryText(const quorvel::TelemetryPolicyState& state) {
    const std::string level = state.level ? std::string(quorvel::telemetryLevelName(*state.level)) : "none";
    return "level " + level + (state.invalid ? ", invalid" : "");
}

int show(const std::vector<std::string>& args) {
    PolicyFilePaths paths = PolicyFilePaths::standard();
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return policyUsage();
        }
        if (args[i] == "--machine") {
            paths.machine = args[i + 1];
        } else if (args[i] == "--user") {
            paths.user = args[i + 1];
        } else {
            return policyUsage();
        }
    }
    quorvel::ManualScheduler scheduler;
    const PolicyFileReader reader(scheduler, [&paths](bool machine) { return readPolicyHive(machine, paths); });
    const EnterprisePolicy policy = reader.readNow();
    const SignInPolicy signIn = SignInPolicy::fromEnterprisePolicy(policy);

    std::cout << "machine file: " << paths.machine.string() << '\n'
              << "user file: " << (paths.user ? paths.user->string() : std::string("none")) << '\n'
              << "diagnostics: " << policy.toDiagnostics().dump() << '\n'
              << "managesAnything: " << (policy.managesAnything() ? "true" : "false") << '\n'
              << "blocksAi: " << (policy.blocksAi() ? "true" : "false") << '\n'
              << "blocksCloud: " << (policy.blocksCloud() ? "true" : "false") << '\n'
              << "telemetry: " << telemetryText(policy.telemetry()) << '\n'
              << "signInPolicy: " << signIn.toString() << '\n';
    if (const auto violation = signIn.checkMethod(SignInMethod::password)) {
        std::cout << "password sign-in: " << signInPolicyViolationName(*violation) << '\n';
    } else {
        std::cout << "password sign-in: allowed\n";
    }
    return 0;
}

}  // namespace

int qvPolicy(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] != "show") {
        return policyUsage();
    }
    return show(args);
}
