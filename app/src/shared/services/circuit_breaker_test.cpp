#include "shared/services/circuit_breaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

enum class Action { failure, success, ask };

// One step of a scenario: move the clock, act, then check the breaker.
struct Step {
    const char* name;
    Scheduler::Duration advance;
    Action action;
    CircuitState state;
    bool allowed;  // what isAllowed() yields (for Action::ask) or would yield next
    int failures;
};

void runScenario(const char* scenario, const std::vector<Step>& steps) {
    ManualScheduler clock;
    CircuitBreaker breaker(clock);
    for (const Step& step : steps) {
        clock.advance(step.advance);
        bool allowed = false;
        switch (step.action) {
            case Action::failure:
                breaker.recordFailure();
                allowed = breaker.isAllowed();
                break;
            case Action::success:
                breaker.recordSuccess();
                allowed = breaker.isAllowed();
                break;
            case Action::ask:
                allowed = breaker.isAllowed();
                break;
        }
        EXPECT_EQ(allowed, step.allowed) << scenario << ": " << step.name;
        EXPECT_EQ(breaker.state(), step.state) << scenario << ": " << step.name;
        EXPECT_EQ(breaker.failureCount(), step.failures) << scenario << ": " << step.name;
    }
}

TEST(CircuitBreakerTest, OpensOnTheThirdFailureAndWaitsThirtySeconds) {
    runScenario("threshold", {
                                 {"first failure", 0s, Action::failure, CircuitState::closed, true, 1},
                                 {"second failure", 1s, Action::failure, CircuitState::closed, true, 2},
                                 {"third failure opens", 1s, Action::failure, CircuitState::open, false, 3},
                                 {"still open before the pause ends", 29s, Action::ask, CircuitState::open, false, 3},
                                 {"pause over: half open", 1s, Action::ask, CircuitState::halfOpen, true, 3},
                                 {"half open lets every caller through", 5s, Action::ask, CircuitState::halfOpen,
                                  true, 3},
                                 {"success closes", 0s, Action::success, CircuitState::closed, true, 0},
                             });
}

TEST(CircuitBreakerTest, PauseCountsFromTheLatestFailure) {
    runScenario("latest failure", {
                                      {"failure at 0", 0s, Action::failure, CircuitState::closed, true, 1},
                                      {"failure at 10", 10s, Action::failure, CircuitState::closed, true, 2},
                                      {"failure at 20 opens", 10s, Action::failure, CircuitState::open, false, 3},
                                      {"25 s after the latest", 25s, Action::ask, CircuitState::open, false, 3},
                                      {"30 s after the latest", 5s, Action::ask, CircuitState::halfOpen, true, 3},
                                  });
}

TEST(CircuitBreakerTest, FailureWhileHalfOpenReopensAtOnce) {
    runScenario("half open failure",
                {
                    {"1", 0s, Action::failure, CircuitState::closed, true, 1},
                    {"2", 0s, Action::failure, CircuitState::closed, true, 2},
                    {"3 opens", 0s, Action::failure, CircuitState::open, false, 3},
                    {"half open", 30s, Action::ask, CircuitState::halfOpen, true, 3},
                    {"trial fails: open again", 0s, Action::failure, CircuitState::open, false, 4},
                    {"a new pause", 29s, Action::ask, CircuitState::open, false, 4},
                    {"half open again", 1s, Action::ask, CircuitState::halfOpen, true, 4},
                    {"trial succeeds", 0s, Action::success, CircuitState::closed, true, 0},
                });
}

TEST(CircuitBreakerTest, SuccessForgetsFailuresBelowTheThreshold) {
    runScenario("success resets", {
                                      {"1", 0s, Action::failure, CircuitState::closed, true, 1},
                                      {"2", 0s, Action::failure, CircuitState::closed, true, 2},
                                      {"success", 0s, Action::success, CircuitState::closed, true, 0},
                                      {"1 again", 0s, Action::failure, CircuitState::closed, true, 1},
                                      {"2 again", 0s, Action::failure, CircuitState::closed, true, 2},
                                      {"a day later, 3 opens", 24h, Action::failure, CircuitState::open, false, 3},
                                      {"success while open closes", 0s, Action::success, CircuitState::closed, true,
                                       0},
                                  });
}

TEST(CircuitBreakerTest, RecordsTheTimeOfTheLatestFailure) {
    ManualScheduler clock;
    CircuitBreaker breaker(clock);
    EXPECT_EQ(breaker.lastFailureTime(), std::nullopt);
    clock.advance(5s);
    breaker.recordFailure();
    EXPECT_EQ(breaker.lastFailureTime(), clock.now());
    breaker.recordSuccess();
    EXPECT_EQ(breaker.lastFailureTime(), clock.now());
}

}  // namespace
}  // namespace quorvel
