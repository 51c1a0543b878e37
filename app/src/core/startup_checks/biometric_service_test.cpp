#include "core/startup_checks/biometric_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "channels/channel_exceptions.h"
#include "core/async/manual_scheduler.h"
#include "core/startup_checks/no_local_auth.h"

namespace quorvel::startup_checks {
namespace {

// Answers set per check; a set exception fails that check.
class FakeLocalAuth final : public LocalAuthPort {
public:
    explicit FakeLocalAuth(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<bool> canCheckBiometrics() override { return answer(biometrics, biometricsFailure); }
    Future<bool> isDeviceSupported() override { return answer(deviceSupported, supportedFailure); }
    Future<bool> authenticate(const std::string& reason, const LocalAuthOptions& options) override {
        prompts.push_back(reason);
        lastOptions = options;
        return answer(userPassed, promptFailure);
    }

    bool biometrics = true;
    bool deviceSupported = true;
    bool userPassed = true;
    std::exception_ptr biometricsFailure;
    std::exception_ptr supportedFailure;
    std::exception_ptr promptFailure;
    std::vector<std::string> prompts;
    std::optional<LocalAuthOptions> lastOptions;

private:
    Future<bool> answer(bool value, const std::exception_ptr& failure) {
        return failure ? makeFailedFuture<bool>(scheduler_, failure) : makeReadyFuture(scheduler_, value);
    }
    Scheduler& scheduler_;
};

class BiometricServiceTest : public ::testing::Test {
protected:
    Future<bool> settle(Future<bool> result) {
        scheduler.runUntilIdle();
        EXPECT_TRUE(result.isReady());
        return result;
    }

    ManualScheduler scheduler;
    std::shared_ptr<FakeLocalAuth> auth = std::make_shared<FakeLocalAuth>(scheduler);
    BiometricService service{auth, scheduler};
};

TEST_F(BiometricServiceTest, PromptsOnlyWhenBothChecksPass) {
    struct Row {
        const char* name;
        bool biometrics;
        bool deviceSupported;
        bool userPassed;
        bool result;
        bool prompted;
    };
    const Row rows[] = {
        {"passed", true, true, true, true, true},
        {"refused by the user", true, true, false, false, true},
        {"PIN only, no biometrics", false, true, true, false, false},
        {"no secure way", true, false, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auth->biometrics = row.biometrics;
        auth->deviceSupported = row.deviceSupported;
        auth->userPassed = row.userPassed;
        auth->prompts.clear();
        EXPECT_EQ(settle(service.authenticate("Confirm your signature")).value(), row.result);
        EXPECT_EQ(!auth->prompts.empty(), row.prompted);
    }
    ASSERT_TRUE(auth->lastOptions);
    EXPECT_TRUE(auth->lastOptions->useErrorDialogs);
    EXPECT_TRUE(auth->lastOptions->stickyAuth);
    EXPECT_TRUE(auth->lastOptions->sensitiveTransaction);
    EXPECT_FALSE(auth->lastOptions->biometricOnly);
}

TEST_F(BiometricServiceTest, PlatformErrorsReadAsFalseAndOthersPassOn) {
    const auto platform = std::make_exception_ptr(channels::PlatformException("NotAvailable", "no sensor"));
    for (std::exception_ptr* slot : {&auth->biometricsFailure, &auth->supportedFailure, &auth->promptFailure}) {
        *slot = platform;
        EXPECT_FALSE(settle(service.authenticate("Sign")).value());
        *slot = nullptr;
    }
    auth->biometricsFailure = platform;
    EXPECT_FALSE(settle(service.canCheckBiometrics()).value());
    auth->biometricsFailure = nullptr;

    auth->promptFailure = std::make_exception_ptr(std::logic_error("plugin bug"));
    EXPECT_THROW(settle(service.authenticate("Sign")).value(), std::logic_error);
    auth->supportedFailure = std::make_exception_ptr(std::logic_error("plugin bug"));
    EXPECT_THROW(settle(service.isDeviceSupported()).value(), std::logic_error);
}

TEST_F(BiometricServiceTest, ThisDesktopHasNoDeviceCheck) {
    BiometricService desktop(std::make_shared<NoLocalAuth>(scheduler), scheduler);
    EXPECT_FALSE(settle(desktop.canCheckBiometrics()).value());
    EXPECT_FALSE(settle(desktop.isDeviceSupported()).value());
    EXPECT_FALSE(settle(desktop.authenticate("Sign")).value());
}

}  // namespace
}  // namespace quorvel::startup_checks
