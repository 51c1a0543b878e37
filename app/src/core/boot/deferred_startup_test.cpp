#include "core/boot/deferred_startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/async/one_shot_signal.h"

namespace quorvel::boot {
namespace {

using ::testing::ElementsAre;

class DeferredStartupTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    OneShotSignal<void> backendReady{scheduler};
    bool backendAvailable = false;
    std::vector<std::string> started;

    DeferredStartupSteps steps() {
        DeferredStartupSteps s;
        s.ensureInstallTimestamp = [this] {
            started.emplace_back("install time");
            return makeFailedFuture<void>(scheduler, std::runtime_error("preferences gone"));
        };
        s.startDesktopTelemetry = [this] {
            started.emplace_back("desktop telemetry");
            throw std::runtime_error("no network");
        };
        s.startLocalVersions = [this] { started.emplace_back("local versions"); };
        s.initializeAppUpdateService = [this] {
            started.emplace_back("update service");
            return makeReadyFuture(scheduler);
        };
        s.registerUrlScheme = [this]() -> Future<void> {
            started.emplace_back("url scheme");
            throw std::runtime_error("read-only home");
        };
        s.purgeVaultViewCache = [this] {
            started.emplace_back("vault cache purge");
            return makeReadyFuture(scheduler);
        };
        return s;
    }

    DeferredBackendSignals signals() {
        return DeferredBackendSignals{[this] { return backendReady.future(); }, [this] { return backendAvailable; }};
    }
};

TEST_F(DeferredStartupTest, StartsEveryStepInOrderAndSwallowsTheirFailures) {
    EXPECT_NO_THROW(runDeferredStartup(steps(), signals()));
    scheduler.runUntilIdle();
    EXPECT_THAT(started, ElementsAre("install time", "desktop telemetry", "local versions", "url scheme",
                                     "vault cache purge"));
}

TEST_F(DeferredStartupTest, TheUpdateServiceWaitsForTheBackendAndNeedsItAvailable) {
    for (bool available : {false, true}) {
        SCOPED_TRACE(available ? "available" : "unavailable");
        ManualScheduler s;
        OneShotSignal<void> ready(s);
        bool flag = false;
        int updates = 0;
        DeferredStartupSteps only;
        only.initializeAppUpdateService = [&] {
            ++updates;
            return makeReadyFuture(s);
        };
        runDeferredStartup(only, DeferredBackendSignals{[&] { return ready.future(); }, [&] { return flag; }});
        s.runUntilIdle();
        EXPECT_EQ(updates, 0);
        flag = available;
        ready.fire();
        s.runUntilIdle();
        EXPECT_EQ(updates, available ? 1 : 0);
    }
}

}  // namespace
}  // namespace quorvel::boot
