#include "core/boot/cloud_backend_startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud/fake_cloud_backend.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::boot {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Behaviour = cloud::FakeCloudBackend::Behaviour;

class CloudBackendStartupTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::shared_ptr<cloud::FakeCloudBackend> backend = std::make_shared<cloud::FakeCloudBackend>(scheduler);
    bool available = false;
    bool ownsCache = true;
    // What the configured backend attached, in order.
    std::vector<std::string> attached;
    CloudBackendStartup startup{scheduler, backend, hooks()};

    CloudBackendStartup::Hooks hooks() {
        CloudBackendStartup::Hooks h;
        h.canOwnCache = [this] { return makeReadyFuture(scheduler, ownsCache); };
        h.attachCrashReports = [this] { attached.emplace_back("crash reports"); };
        h.startAiModeAccountSync = [this] { attached.emplace_back("AI mode sync"); };
        h.setAvailable = [this](bool value) { available = value; };
        h.available = [this] { return available; };
        return h;
    }
};

TEST_F(CloudBackendStartupTest, ABackendThatStartsInTimeIsConfiguredAndSettlesAvailable) {
    for (bool owns : {true, false}) {
        SCOPED_TRACE(owns ? "owns the cache" : "another copy holds the cache");
        ManualScheduler s;
        auto fake = std::make_shared<cloud::FakeCloudBackend>(s);
        fake->initializeBehaviour = Behaviour::hang;
        bool flag = false;
        std::vector<std::string> hooked;
        CloudBackendStartup::Hooks h;
        h.canOwnCache = [&] { return makeReadyFuture(s, owns); };
        h.attachCrashReports = [&] { hooked.emplace_back("crash reports"); };
        h.startAiModeAccountSync = [&] { hooked.emplace_back("AI mode sync"); };
        h.setAvailable = [&](bool value) { flag = value; };
        h.available = [&] { return flag; };
        CloudBackendStartup start(s, fake, h);

        Future<void> done = start.initialize();
        s.advance(4s);
        EXPECT_FALSE(start.isReady());
        fake->finishInitialize();
        s.runUntilIdle();

        EXPECT_TRUE(done.hasValue());
        EXPECT_TRUE(flag);
        EXPECT_THAT(fake->configureCalls, ElementsAre(owns));
        EXPECT_THAT(hooked, ElementsAre("crash reports", "AI mode sync"));
        EXPECT_TRUE(start.ready().hasValue());
        ASSERT_TRUE(start.settled().hasValue());
        EXPECT_TRUE(start.settled().value());
    }
}

TEST_F(CloudBackendStartupTest, ABackendThatFailsSettlesUnavailableAtOnce) {
    backend->initializeBehaviour = Behaviour::fail;
    available = true;  // whatever it was, a failed start leaves it false
    Future<void> done = startup.initialize();
    scheduler.runUntilIdle();

    EXPECT_TRUE(done.hasValue());
    EXPECT_FALSE(available);
    EXPECT_TRUE(startup.isReady());
    ASSERT_TRUE(startup.settled().hasValue());
    EXPECT_FALSE(startup.settled().value());
    EXPECT_THAT(backend->configureCalls, IsEmpty());
    EXPECT_THAT(attached, IsEmpty());
    EXPECT_EQ(scheduler.now(), ManualScheduler::kStartTime);
}

TEST_F(CloudBackendStartupTest, NoBackendConfiguredFailsFast) {
    CloudBackendStartup noBackend(scheduler, std::make_shared<cloud::NoCloudBackend>(scheduler), hooks());
    static_cast<void>(noBackend.initialize());
    scheduler.runUntilIdle();
    EXPECT_TRUE(noBackend.isReady());
    ASSERT_TRUE(noBackend.settled().hasValue());
    EXPECT_FALSE(noBackend.settled().value());
    EXPECT_EQ(scheduler.now(), ManualScheduler::kStartTime);
}

TEST_F(CloudBackendStartupTest, AtTheDeadlineReadyCompletesAndALateStartStillSettles) {
    struct Row {
        std::string name;
        bool succeedsLate;
    };
    for (const Row& row : {Row{"succeeds late", true}, Row{"fails late", false}}) {
        SCOPED_TRACE(row.name);
        ManualScheduler s;
        auto fake = std::make_shared<cloud::FakeCloudBackend>(s);
        fake->initializeBehaviour = Behaviour::hang;
        bool flag = false;
        CloudBackendStartup::Hooks h;
        h.setAvailable = [&](bool value) { flag = value; };
        h.available = [&] { return flag; };
        CloudBackendStartup start(s, fake, h);

        Future<void> done = start.initialize();
        s.advance(4999ms);
        EXPECT_FALSE(start.isReady());
        s.advance(1ms);
        EXPECT_TRUE(start.ready().hasValue());
        EXPECT_FALSE(flag);
        EXPECT_FALSE(start.settled().isReady());

        s.advance(60s);
        fake->finishInitialize(row.succeedsLate);
        s.runUntilIdle();
        EXPECT_TRUE(done.hasValue());
        EXPECT_EQ(flag, row.succeedsLate);
        ASSERT_TRUE(start.settled().hasValue());
        EXPECT_EQ(start.settled().value(), row.succeedsLate);
        EXPECT_EQ(fake->configureCalls.size(), row.succeedsLate ? 1U : 0U);
    }
}

TEST_F(CloudBackendStartupTest, AFailedDatabaseSettingOrCacheCheckKeepsTheDefaultsAndGoesOn) {
    backend->configureBehaviour = Behaviour::fail;
    CloudBackendStartup::Hooks h = hooks();
    h.canOwnCache = [this]() -> Future<bool> { throw std::runtime_error("no support folder"); };
    CloudBackendStartup start(scheduler, backend, h);
    static_cast<void>(start.initialize());
    scheduler.runUntilIdle();

    EXPECT_TRUE(available);
    // A failed ownership check counts as owning the cache.
    EXPECT_THAT(backend->configureCalls, ElementsAre(true));
    EXPECT_THAT(attached, ElementsAre("crash reports", "AI mode sync"));
    ASSERT_TRUE(start.settled().hasValue());
    EXPECT_TRUE(start.settled().value());
}

TEST_F(CloudBackendStartupTest, StartsOnceAndSettlesOnce) {
    Future<void> first = startup.initialize();
    Future<void> second = startup.initialize();
    startup.completeSettled(false);
    scheduler.runUntilIdle();
    EXPECT_EQ(backend->initializeCount, 1);
    EXPECT_TRUE(first.hasValue());
    EXPECT_TRUE(second.hasValue());
    // The first completion wins; the start-up's own outcome (available) is ignored.
    EXPECT_TRUE(available);
    EXPECT_FALSE(startup.settled().value());
}

}  // namespace
}  // namespace quorvel::boot
