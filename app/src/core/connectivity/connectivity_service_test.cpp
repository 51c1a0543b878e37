#include "core/connectivity/connectivity_service.h"

#include "core/async/manual_scheduler.h"
#include "core/connectivity/fake_connectivity_plugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using K = ConnectionKind;
using S = ConnectivityStatus;

std::exception_ptr failure(const char* text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

TEST(StatusFromResultsTest, DecisionRule) {
    struct Row {
        const char* name;
        ConnectionKinds kinds;
        S expected;
    };
    const std::vector<Row> rows = {
        {"empty", {}, S::unknown},
        {"none", {K::none}, S::disconnected},
        {"none twice", {K::none, K::none}, S::disconnected},
        {"none with wifi", {K::none, K::wifi}, S::connected},
        {"wifi", {K::wifi}, S::connected},
        {"mobile", {K::mobile}, S::connected},
        {"ethernet", {K::ethernet}, S::connected},
        {"vpn", {K::vpn}, S::connected},
        {"bluetooth alone", {K::bluetooth}, S::connected},
        {"other", {K::other}, S::connected},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ConnectivityService::statusFromResults(row.kinds), row.expected) << row.name;
    }
}

// The service over a fake plugin, with a steerable interface probe and the traces collected.
class ConnectivityServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<ConnectivityService> makeService() {
        return std::make_unique<ConnectivityService>(
            scheduler, plugin,
            [this]() -> Future<ConnectionKinds> {
                ++interfaceProbes;
                return makeReadyFuture(scheduler, interfaceAnswer);
            },
            [this](std::string_view line) { traces.emplace_back(line); });
    }

    // Collects what a listener of a new status stream receives.
    void follow(ConnectivityService& service) {
        subscriptions.push_back(service.statusStream().listen([this](const S& status) { seen.push_back(status); },
                                                               {}, [this] { ++done; }));
    }

    ManualScheduler scheduler;
    std::shared_ptr<FakeConnectivityPlugin> plugin = std::make_shared<FakeConnectivityPlugin>(scheduler);
    ConnectionKinds interfaceAnswer{K::none};
    int interfaceProbes = 0;
    std::vector<std::string> traces;
    std::vector<S> seen;
    int done = 0;
    std::vector<Subscription> subscriptions;
};

TEST_F(ConnectivityServiceTest, BeforeAnyReportTheStatusIsUnknownAndListenersHearItFirst) {
    plugin->holdChecks();
    auto service = makeService();
    follow(*service);
    scheduler.runUntilIdle();

    EXPECT_EQ(service->status(), S::unknown);
    EXPECT_THAT(seen, ElementsAre(S::unknown));
    EXPECT_EQ(plugin->checkCount(), 1U);
}

TEST_F(ConnectivityServiceTest, TheFirstCheckDecidesAndChangesFollow) {
    plugin->answerChecksWith({K::wifi});
    auto service = makeService();
    follow(*service);
    scheduler.runUntilIdle();
    plugin->report({K::none});
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre(S::unknown, S::connected, S::disconnected));
    EXPECT_EQ(service->status(), S::disconnected);
    EXPECT_THAT(traces, ElementsAre("Connectivity changed: connected", "Connectivity changed: disconnected"));
}

TEST_F(ConnectivityServiceTest, AnEmptyReportNeverReplacesAKnownStatus) {
    plugin->answerChecksWith({K::ethernet});
    auto service = makeService();
    scheduler.runUntilIdle();
    follow(*service);
    plugin->report({});
    scheduler.runUntilIdle();

    EXPECT_EQ(service->status(), S::connected);
    EXPECT_THAT(seen, ElementsAre(S::connected));
}

TEST_F(ConnectivityServiceTest, ReportsWithTheSameResultingStatusSendOneChange) {
    plugin->holdChecks();
    auto service = makeService();
    follow(*service);
    plugin->report({K::wifi});
    plugin->report({K::wifi, K::ethernet});
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre(S::unknown, S::connected));
}

TEST_F(ConnectivityServiceTest, AFailedCheckAnswersTheCurrentStatusAndChangesNothing) {
    plugin->answerChecksWith({K::none});
    auto service = makeService();
    scheduler.runUntilIdle();
    plugin->failChecksWith(failure("plugin gone"));

    auto answer = service->checkConnectivity();
    scheduler.runUntilIdle();

    EXPECT_EQ(answer.value(), S::disconnected);
    EXPECT_EQ(service->status(), S::disconnected);
    EXPECT_THAT(traces, Contains("Error checking connectivity: plugin gone"));
}

TEST_F(ConnectivityServiceTest, ACheckPastItsBudgetIsAnsweredByTheInterfaceProbe) {
    plugin->holdChecks();
    auto service = makeService();
    scheduler.advance(ConnectivityService::kProbeBudget - 1ms);
    EXPECT_EQ(interfaceProbes, 0);

    scheduler.advance(1ms);
    EXPECT_EQ(interfaceProbes, 1);
    EXPECT_EQ(service->status(), S::disconnected);

    // The plugin's late answer is ignored, its late failure only traced.
    plugin->releaseHeldChecks({K::wifi});
    scheduler.runUntilIdle();
    EXPECT_EQ(service->status(), S::disconnected);
    auto second = service->checkConnectivity();
    scheduler.advance(ConnectivityService::kProbeBudget);
    plugin->failHeldChecks(failure("late fault"));
    scheduler.runUntilIdle();
    EXPECT_EQ(second.value(), S::disconnected);
    EXPECT_THAT(traces, Contains("Connectivity probe fault after its answer: late fault"));
}

TEST_F(ConnectivityServiceTest, APluginAnswerInTimeCancelsTheBudget) {
    plugin->answerChecksWith({K::mobile});
    auto service = makeService();
    scheduler.runAll();

    EXPECT_EQ(interfaceProbes, 0);
    EXPECT_EQ(scheduler.pendingCount(), 0U);
    EXPECT_EQ(service->status(), S::connected);
}

TEST_F(ConnectivityServiceTest, StreamErrorsAreTracedAndTheWatchGoesOn) {
    plugin->holdChecks();
    auto service = makeService();
    plugin->reportError(failure("dbus hiccup"));
    plugin->report({K::none});
    scheduler.runUntilIdle();

    EXPECT_THAT(traces, Contains("Connectivity stream error: dbus hiccup"));
    EXPECT_EQ(service->status(), S::disconnected);
}

TEST_F(ConnectivityServiceTest, AWatcherThatCannotStartIsTracedAndTheCheckStillRuns) {
    plugin->failSubscriptions(failure("no watcher"));
    plugin->answerChecksWith({K::vpn});
    auto service = makeService();
    scheduler.runUntilIdle();

    EXPECT_THAT(traces, Contains("Connectivity watcher fault (ignored): no watcher"));
    EXPECT_EQ(service->status(), S::connected);
}

TEST_F(ConnectivityServiceTest, DisposeEndsStreamsAndLaterReportsSendNothing) {
    plugin->holdChecks();
    auto service = makeService();
    follow(*service);
    follow(*service);
    scheduler.runUntilIdle();

    service->dispose();
    plugin->report({K::wifi});
    scheduler.runAll();

    EXPECT_THAT(seen, ElementsAre(S::unknown, S::unknown));
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(plugin->hasChangeListeners());
    EXPECT_EQ(interfaceProbes, 0);  // the budget timer went with the service
}

TEST_F(ConnectivityServiceTest, AStreamMadeAfterDisposeGivesTheStatusAndEnds) {
    plugin->answerChecksWith({K::wifi});
    auto service = makeService();
    scheduler.runUntilIdle();
    service->dispose();

    follow(*service);
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre(S::connected));
    EXPECT_EQ(done, 1);
}

TEST_F(ConnectivityServiceTest, EachStreamStartsWithTheStatusOfItsMaking) {
    plugin->holdChecks();
    auto service = makeService();
    follow(*service);
    plugin->report({K::wifi});
    scheduler.runUntilIdle();
    follow(*service);
    plugin->report({K::none});
    scheduler.runUntilIdle();

    EXPECT_THAT(seen, ElementsAre(S::unknown, S::connected, S::connected, S::disconnected, S::disconnected));
}

class GuardedProbeTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
};

TEST_F(GuardedProbeTest, PassesTheAnswer) {
    auto answer = ConnectivityService::guardedProbe(scheduler, [this] {
        return makeReadyFuture(scheduler, ConnectionKinds{K::wifi});
    });
    scheduler.runUntilIdle();
    EXPECT_THAT(answer.value(), ElementsAre(K::wifi));
}

TEST_F(GuardedProbeTest, EveryKindOfFaultFailsTheAnswer) {
    struct Row {
        const char* name;
        ConnectivityService::Probe probe;
    };
    const std::vector<Row> rows = {
        {"throws", []() -> Future<ConnectionKinds> { throw std::runtime_error("thrown"); }},
        {"invalid future", [] { return Future<ConnectionKinds>(); }},
        {"failed future", [this] { return makeFailedFuture<ConnectionKinds>(scheduler, failure("failed")); }},
        {"no probe", ConnectivityService::Probe()},
    };
    for (const auto& row : rows) {
        auto answer = ConnectivityService::guardedProbe(scheduler, row.probe);
        scheduler.runUntilIdle();
        EXPECT_TRUE(answer.hasFailed()) << row.name;
    }
}

TEST_F(GuardedProbeTest, AProbeThatNeverAnswersLeavesTheAnswerPending) {
    Promise<ConnectionKinds> never(scheduler);
    auto answer = ConnectivityService::guardedProbe(scheduler, [&never] { return never.future(); });
    scheduler.runAll();
    EXPECT_FALSE(answer.isReady());
}

}  // namespace
}  // namespace quorvel
