#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/utils/debug_trace.h"

namespace quorvel::startup_checks {

// The compile-time setting with the address of the cloud conversion service.
inline constexpr std::string_view kCloudRunUrlSetting = "CLOUD_RUN_URL";

// Names of compile-time settings that are wrong (errors) or missing (warnings).
struct EnvValidationResult {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    bool isValid() const { return errors.empty(); }
};

// The check of the build's compile-time settings that start-up runs before the cloud backend
// starts. Start-up goes on whatever it finds; a missing setting shows only in the debug trace.
class EnvValidationService {
public:
    // The settings this build was compiled with.
    static EnvValidationResult validate();
    // The same check over given values.
    static EnvValidationResult validate(std::string_view cloudRunUrl);

    // validate(), one trace line per error and per warning ("   - " and the setting's name);
    // answers isValid.
    static bool validateAndLog(const DebugTraceSink& trace = debugTraceSink());
    static bool validateAndLog(const EnvValidationResult& result, const DebugTraceSink& trace);
};

}  // namespace quorvel::startup_checks
