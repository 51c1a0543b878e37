#include "core/startup_checks/env_validation_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/startup_checks/app_update_service.h"

namespace quorvel::startup_checks {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(EnvValidationServiceTest, AMissingCloudRunUrlIsOnlyAWarning) {
    const EnvValidationResult missing = EnvValidationService::validate("");
    EXPECT_THAT(missing.warnings, ElementsAre("CLOUD_RUN_URL"));
    EXPECT_THAT(missing.errors, IsEmpty());
    EXPECT_TRUE(missing.isValid());

    std::vector<std::string> trace;
    EXPECT_TRUE(EnvValidationService::validateAndLog(missing, [&](std::string_view line) { trace.emplace_back(line); }));
    EXPECT_THAT(trace, ElementsAre("   - CLOUD_RUN_URL"));

    const EnvValidationResult given = EnvValidationService::validate("https://convert.example.run.app");
    EXPECT_THAT(given.warnings, IsEmpty());
}

TEST(EnvValidationServiceTest, TracesEveryErrorAndWarning) {
    EnvValidationResult result;
    result.errors = {"A"};
    result.warnings = {"B", "C"};
    std::vector<std::string> trace;
    EXPECT_FALSE(EnvValidationService::validateAndLog(result, [&](std::string_view line) { trace.emplace_back(line); }));
    EXPECT_THAT(trace, ElementsAre("   - A", "   - B", "   - C"));
}

TEST(AppUpdateServiceTest, OneInstanceWhoseInitialisationCompletesAtOnce) {
    ManualScheduler scheduler;
    EXPECT_EQ(&AppUpdateService::instance(), &AppUpdateService::instance());
    EXPECT_TRUE(AppUpdateService::instance().initialize(scheduler).hasValue());
}

}  // namespace
}  // namespace quorvel::startup_checks
