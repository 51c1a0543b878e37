#include "core/startup_checks/env_validation_service.h"

#include "core/startup_checks/build_settings.h"

namespace quorvel::startup_checks {

EnvValidationResult EnvValidationService::validate() {
    return validate(builtCloudRunUrl());
}

EnvValidationResult EnvValidationService::validate(std::string_view cloudRunUrl) {
    EnvValidationResult result;
    if (cloudRunUrl.empty()) {
        result.warnings.emplace_back(kCloudRunUrlSetting);
    }
    return result;
}

bool EnvValidationService::validateAndLog(const DebugTraceSink& trace) {
    return validateAndLog(validate(), trace);
}

bool EnvValidationService::validateAndLog(const EnvValidationResult& result, const DebugTraceSink& trace) {
    for (const auto& name : result.errors) {
        trace("   - " + name);
    }
    for (const auto& name : result.warnings) {
        trace("   - " + name);
    }
    return result.isValid();
}

}  // namespace quorvel::startup_checks
