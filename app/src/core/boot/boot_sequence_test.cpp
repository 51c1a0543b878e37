#include "core/boot/boot_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud/fake_cloud_backend.h"
#include "core/boot/ai_call_guard_bootstrap.h"
#include "core/boot/boot_test_support.h"
#include "core/boot/cloud_backend_startup.h"
#include "core/jobs/create_background_job_service.h"
#include "core/locale/persisted_locale.h"
#include "core/preferences/fake_preferences_store.h"
#include "core/telemetry/preferences_telemetry_consent_store.h"
#include "core/telemetry/telemetry_bootstrap.h"
#include "core/telemetry/telemetry_gate.h"

namespace quorvel::boot {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Behaviour = cloud::FakeCloudBackend::Behaviour;

// The boot over the real waits (job service, stored locale, AI call guard, telemetry gate and
// cloud backend) on a steerable preferences store and backend, with recording steps around them.
struct BootHarness : testing::LogHarness {
    FakePreferencesStore preferences{scheduler};
    std::shared_ptr<cloud::FakeCloudBackend> backend = std::make_shared<cloud::FakeCloudBackend>(scheduler);
    bool backendAvailable = false;
    CloudBackendStartup cloud{scheduler, backend, cloudHooks()};
    TelemetryGate gate{scheduler,
                       std::make_unique<PreferencesTelemetryConsentStore>([this]() -> PreferencesStore& {
                           return preferences;
                       }),
                       clock, logger};
    DefaultAiCallGuard guard{std::make_shared<PreferencesAiModeStore>([this]() -> PreferencesStore& {
        return preferences;
    })};
    bool windowHangs = false;
    Promise<void> window{scheduler};

    std::vector<std::string> events;
    std::vector<std::string> recordedArgs;
    std::optional<Scheduler::TimePoint> attachedAt;
    std::optional<BootResult> attached;
    std::vector<std::function<void()>> frameCallbacks;
    std::vector<Scheduler::TimePoint> deferredAt;
    std::vector<std::string> zoneErrors;

    CloudBackendStartup::Hooks cloudHooks() {
        CloudBackendStartup::Hooks hooks;
        hooks.setAvailable = [this](bool value) { backendAvailable = value; };
        hooks.available = [this] { return backendAvailable; };
        return hooks;
    }

    void hangEverything() {
        preferences.setAllBehaviours(FakeBehaviour::Hang);
        backend->initializeBehaviour = Behaviour::hang;
        windowHangs = true;
    }

    BootSteps steps() {
        BootSteps s;
        s.installLaunchProbe = [this] { events.emplace_back("launch probe"); };
        s.installFilePicker = [this] { events.emplace_back("file picker"); };
        s.recordLaunchArgs = [this](const std::vector<std::string>& args) {
            events.emplace_back("launch args");
            recordedArgs = args;
        };
        s.initializeWindowManager = [this] {
            events.emplace_back("window manager");
            if (!windowHangs) {
                window.setValue();
            }
            return window.future();
        };
        s.holdFirstFrame = [this] { events.emplace_back("hold frame"); };
        s.setupErrorHandlers = [this] { events.emplace_back("error handlers"); };
        s.validateEnvironment = [this] { events.emplace_back("environment"); };
        s.startCloudBackend = [this] {
            events.emplace_back("cloud backend");
            static_cast<void>(cloud.initialize());
        };
        s.createJobService = [this] { return jobs::createBootBackgroundJobService(preferences, scheduler); };
        s.readPersistedLocale = [this] {
            return readPersistedLocale(preferences, scheduler,
                                       [this](std::string_view) { return makeReadyFuture(scheduler, true); });
        };
        s.bootstrapAiCallGuard = [this] {
            return bootstrapAiCallGuard(
                scheduler, guard,
                AiPolicySource{[this] { return makeReadyFuture(scheduler, policy::EnterprisePolicy()); }, true},
                logger);
        };
        s.bootstrapTelemetryGate = [this] {
            return bootstrapTelemetryGate(
                gate, [this] { return makeReadyFuture(scheduler, TelemetryPolicyState{}); }, logger);
        };
        s.markLaunchProbe = [this] { events.emplace_back("probe mark"); };
        s.attachRootView = [this](const BootResult& result) {
            events.emplace_back("root view");
            attachedAt = scheduler.now();
            attached = result;
        };
        s.releaseFirstFrame = [this] { events.emplace_back("release frame"); };
        s.onNextFrame = [this](std::function<void()> callback) { frameCallbacks.push_back(std::move(callback)); };
        s.deferredStartup = [this] { deferredAt.push_back(scheduler.now()); };
        return s;
    }

    BootSequence::ZoneErrorHandler zoneHandler() {
        return [this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                zoneErrors.emplace_back(e.what());
            }
        };
    }

    Scheduler::Duration sinceStart() const { return scheduler.now() - ManualScheduler::kStartTime; }
};

class BootSequenceTest : public ::testing::Test, protected BootHarness {};

TEST_F(BootSequenceTest, WithEverythingOutsideHangingTheRootViewComesAfterTwoSeconds) {
    hangEverything();
    BootSequence boot(scheduler, steps(), zoneHandler(), logger);
    Future<void> booted = boot.run({"/home/ana/report.pdf"});

    scheduler.advance(999ms);
    EXPECT_THAT(entries(), IsEmpty());
    scheduler.advance(1ms);
    EXPECT_THAT(messages(), ElementsAre("AI mode: the stored setting is late; applying it on arrival",
                                       "Telemetry: the privacy choice is late; it applies on arrival"));
    scheduler.advance(999ms);
    EXPECT_FALSE(attachedAt.has_value());
    scheduler.advance(1ms);

    ASSERT_TRUE(attachedAt.has_value());
    EXPECT_EQ(*attachedAt - ManualScheduler::kStartTime, 2s);
    EXPECT_TRUE(booted.hasValue());
    EXPECT_THAT(messages(), ElementsAre("AI mode: the stored setting is late; applying it on arrival",
                                       "Telemetry: the privacy choice is late; it applies on arrival",
                                       "Boot step skipped: windowManager.ensureInitialized"));
    EXPECT_EQ(entries().back(), "W Boot step skipped: windowManager.ensureInitialized | timed out after 2000 ms");
    ASSERT_TRUE(attached.has_value());
    ASSERT_NE(attached->jobService, nullptr);
    EXPECT_THAT(attached->jobService->jobs(), IsEmpty());
    EXPECT_FALSE(attached->bootLocale.has_value());
    EXPECT_EQ(attached->aiCallGuard, &guard);
    EXPECT_EQ(attached->telemetryGate, &gate);
    EXPECT_THAT(zoneErrors, IsEmpty());

    // No frame is drawn: the deferred start-up begins 1500 ms after the root view.
    scheduler.advance(1499ms);
    EXPECT_THAT(deferredAt, IsEmpty());
    scheduler.advance(1ms);
    ASSERT_EQ(deferredAt.size(), 1U);
    EXPECT_EQ(deferredAt.front() - ManualScheduler::kStartTime, 3500ms);
    for (auto& callback : frameCallbacks) {
        callback();
    }
    EXPECT_EQ(deferredAt.size(), 1U);

    // The backend: ready at its deadline, still unavailable; nothing more was logged.
    EXPECT_FALSE(cloud.isReady());
    scheduler.advance(1500ms);
    EXPECT_TRUE(cloud.isReady());
    EXPECT_FALSE(backendAvailable);
    EXPECT_FALSE(cloud.settled().isReady());
    backend->finishInitialize();
    scheduler.runUntilIdle();
    EXPECT_TRUE(backendAvailable);
    ASSERT_TRUE(cloud.settled().hasValue());
    EXPECT_TRUE(cloud.settled().value());
    EXPECT_EQ(messages().size(), 3U);
}

TEST_F(BootSequenceTest, StepsRunInOrderAndTheLaunchArgumentsAreRecordedBeforeTheWindowStep) {
    static_cast<void>(preferences.backing().setString("app_locale", "de"));
    BootSequence boot(scheduler, steps(), zoneHandler(), logger);
    static_cast<void>(boot.run({"/tmp/a.pdf", "--flag"}));
    // Everything up to the waits ran inside run().
    EXPECT_THAT(events, ElementsAre("launch probe", "file picker", "launch args", "window manager", "hold frame",
                                    "error handlers", "environment", "cloud backend"));
    EXPECT_THAT(recordedArgs, ElementsAre("/tmp/a.pdf", "--flag"));

    scheduler.runUntilIdle();
    EXPECT_THAT(events, ElementsAre("launch probe", "file picker", "launch args", "window manager", "hold frame",
                                    "error handlers", "environment", "cloud backend", "probe mark", "root view",
                                    "release frame"));
    EXPECT_EQ(sinceStart(), 0s);
    ASSERT_TRUE(attached.has_value());
    EXPECT_EQ(attached->bootLocale, AppLocale{"de"});
    ASSERT_TRUE(boot.result().has_value());
    EXPECT_EQ(boot.result()->bootLocale, AppLocale{"de"});
    EXPECT_THAT(entries(), IsEmpty());

    // A drawn frame starts the deferred work at once, and the timer runs nothing more.
    ASSERT_EQ(frameCallbacks.size(), 1U);
    frameCallbacks.front()();
    EXPECT_EQ(deferredAt.size(), 1U);
    scheduler.advance(5s);
    EXPECT_EQ(deferredAt.size(), 1U);
}

TEST_F(BootSequenceTest, AnEmptyLaunchArgumentListIsRecordedAsEmpty) {
    recordedArgs = {"stale"};
    BootSequence boot(scheduler, steps(), zoneHandler(), logger);
    static_cast<void>(boot.run());
    EXPECT_THAT(recordedArgs, IsEmpty());
}

TEST_F(BootSequenceTest, AStoredLocaleThatIsLateIsDroppedAfterOneSecond) {
    BootSteps s = steps();
    Promise<std::optional<AppLocale>> late(scheduler);
    s.readPersistedLocale = [&] { return late.future(); };
    BootSequence boot(scheduler, std::move(s), zoneHandler(), logger);
    static_cast<void>(boot.run());
    scheduler.advance(999ms);
    EXPECT_FALSE(attachedAt.has_value());
    scheduler.advance(1ms);
    ASSERT_TRUE(attached.has_value());
    EXPECT_FALSE(attached->bootLocale.has_value());
    late.setValue(AppLocale{"fr"});
    scheduler.runUntilIdle();
    EXPECT_FALSE(attached->bootLocale.has_value());
    EXPECT_THAT(entries(), IsEmpty());
}

TEST_F(BootSequenceTest, AnErrorEscapingTheBootReachesTheZoneHandlerAndNoRootViewIsAttached) {
    struct Row {
        std::string name;
        std::function<void(BootSteps&)> breakIt;
        std::string error;
    };
    const std::vector<Row> rows{
        {"job service step gives none",
         [](BootSteps& s) {
             s.createJobService = [] { return Future<std::shared_ptr<jobs::BackgroundJobService>>(); };
         },
         "a boot step gave no future"},
        {"job service is null", [](BootSteps& s) { s.createJobService = nullptr; },
         "Background job bootstrap returned an invalid value"},
        {"error handlers throw",
         [](BootSteps& s) { s.setupErrorHandlers = [] { throw std::runtime_error("hook busy"); }; }, "hook busy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BootHarness harness;
        BootSteps s = harness.steps();
        row.breakIt(s);
        BootSequence boot(harness.scheduler, std::move(s), harness.zoneHandler(), harness.logger);
        Future<void> booted = boot.run();
        harness.scheduler.runUntilIdle();
        EXPECT_TRUE(booted.hasValue());
        EXPECT_THAT(harness.zoneErrors, ElementsAre(row.error));
        EXPECT_FALSE(harness.attachedAt.has_value());
        EXPECT_THAT(harness.events, ::testing::Not(::testing::Contains("release frame")));
        EXPECT_FALSE(boot.result().has_value());
    }
}

}  // namespace
}  // namespace quorvel::boot
