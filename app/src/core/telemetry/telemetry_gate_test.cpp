#include "core/telemetry/telemetry_gate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/logging/scrubbed_error.h"
#include "core/telemetry/cloud_telemetry_backend.h"
#include "core/telemetry/recording_telemetry_backend.h"
#include "core/telemetry/telemetry_errors.h"
#include "core/telemetry/telemetry_test_support.h"

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing_support::GateHarness;
using Level = TelemetryLevel;

std::string failureMessage(const Future<void>& future) {
    try {
        future.value();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no failure";
}

class TelemetryGateTest : public ::testing::Test, protected GateHarness {
protected:
    // A backend that supports everything, still watchable after the gate took it.
    RecordingTelemetryBackend& attachRecordingBackend(bool crashReports = true, bool usageEvents = true) {
        auto backend = std::make_unique<RecordingTelemetryBackend>(scheduler, crashReports, usageEvents);
        RecordingTelemetryBackend& observed = *backend;
        gate.attachBackend(std::move(backend));
        return observed;
    }

    std::string storedChoice() {
        const auto& values = preferences.backing().values();
        const auto found = values.find(std::string(kTelemetryLevelPreferenceKey));
        return found == values.end() ? "(none)" : std::get<std::string>(found->second);
    }
};

TEST_F(TelemetryGateTest, NothingIsAllowedUntilBothTheStoredChoiceAndThePolicyAreKnown) {
    for (const bool policyFirst : {true, false}) {
        SCOPED_TRACE(policyFirst ? "policy first" : "stored choice first");
        auto harness = std::make_unique<GateHarness>();
        harness->storeChoice("usage");
        if (policyFirst) {
            harness->gate.applyPolicy({});
        } else {
            static_cast<void>(harness->gate.restore());
            harness->settle();
        }
        EXPECT_EQ(harness->gate.effectiveLevel(), Level::off);
        EXPECT_FALSE(harness->gate.state().needsChoice());

        if (policyFirst) {
            static_cast<void>(harness->gate.restore());
            harness->settle();
        } else {
            harness->gate.applyPolicy({});
        }
        EXPECT_EQ(harness->gate.effectiveLevel(), Level::usage);
    }
}

TEST_F(TelemetryGateTest, APolicyThatManagesTelemetryOverridesAndLocksTheChoice) {
    struct Row {
        std::string name;
        TelemetryPolicyState policy;
        Level effective;
    };
    const std::vector<Row> rows = {
        {"policy level crash", {Level::crash, false}, Level::crash},
        {"policy level off", {Level::off, false}, Level::off},
        {"unusable policy", {std::nullopt, true}, Level::off},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto harness = std::make_unique<GateHarness>();
        harness->storeChoice("usage");
        harness->resolve(row.policy);

        EXPECT_EQ(harness->gate.effectiveLevel(), row.effective);
        EXPECT_TRUE(harness->gate.state().managedByPolicy());
        EXPECT_FALSE(harness->gate.state().needsChoice());

        const TelemetryConsentState before = harness->gate.state();
        Future<void> chosen = harness->gate.setUserLevel(Level::off);
        harness->settle();
        EXPECT_EQ(failureMessage(chosen), kTelemetryManagedMessage);
        EXPECT_EQ(harness->gate.state(), before);
        EXPECT_EQ(harness->preferences.callCount(PreferencesOperation::Set), 0U);
    }
}

TEST_F(TelemetryGateTest, TheUsersChoiceIsInForceAtOnceAndStoredByName) {
    resolve();
    ASSERT_TRUE(gate.state().needsChoice());

    Future<void> chosen = gate.setUserLevel(Level::usage);
    EXPECT_EQ(gate.effectiveLevel(), Level::usage);
    EXPECT_FALSE(gate.state().needsChoice());
    settle();

    EXPECT_TRUE(chosen.hasValue());
    EXPECT_EQ(storedChoice(), "usage");
}

TEST_F(TelemetryGateTest, AChoiceTheDeviceCannotKeepStillHoldsForThisRun) {
    resolve();
    preferences.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);

    Future<void> chosen = gate.setUserLevel(Level::crash);
    settle();

    EXPECT_EQ(failureMessage(chosen), kTelemetryChoiceNotSavedMessage);
    EXPECT_EQ(gate.effectiveLevel(), Level::crash);
}

TEST_F(TelemetryGateTest, AnUnreadableStoredChoiceIsLoggedAndLeavesTheChoiceToTheUser) {
    preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
    Future<void> restored = gate.restore();
    gate.applyPolicy({});
    settle();

    EXPECT_TRUE(restored.hasValue());
    EXPECT_THAT(logMessages(), ElementsAre("Telemetry: the stored privacy choice could not be read: "
                                           "quorvel::PreferencesStoreError: fake preferences failure"));
    EXPECT_TRUE(gate.state().choiceRestored);
    EXPECT_TRUE(gate.state().needsChoice());
}

TEST_F(TelemetryGateTest, AStoredChoiceThatArrivesAfterTheUserChoseDoesNotReplaceIt) {
    storeChoice("usage");
    preferences.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Hang);
    preferences.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Hang);
    static_cast<void>(gate.restore());
    gate.applyPolicy({});
    Future<void> chosen = gate.setUserLevel(Level::off);

    // The read answers with what was stored before the user's choice was written.
    EXPECT_EQ(preferences.releaseHung(), 2U);
    settle();

    EXPECT_TRUE(chosen.hasValue());
    EXPECT_EQ(gate.state().userLevel, Level::off);
    EXPECT_EQ(gate.effectiveLevel(), Level::off);
    EXPECT_EQ(storedChoice(), "off");
}

TEST_F(TelemetryGateTest, AStateEqualToTheCurrentOneIsNeitherPublishedNorApplied) {
    RecordingTelemetryBackend& backend = attachRecordingBackend();
    std::vector<TelemetryConsentState> published;
    const Subscription listening =
        gate.changes().listen([&](const TelemetryConsentState& state) { published.push_back(state); });

    resolve({Level::crash, false});
    const std::size_t switches = backend.collectionSwitches().size();
    gate.applyPolicy({Level::crash, false});
    settle();

    ASSERT_EQ(published.size(), 2U);
    EXPECT_EQ(published.back(), gate.state());
    EXPECT_EQ(backend.collectionSwitches().size(), switches);
}

TEST_F(TelemetryGateTest, TheBackendFollowsEachPublishedStateOnlyOnceBothAreKnown) {
    RecordingTelemetryBackend& backend = attachRecordingBackend();
    storeChoice("off");
    static_cast<void>(gate.restore());
    settle();
    EXPECT_THAT(backend.collectionSwitches(), IsEmpty());

    gate.applyPolicy({});
    settle();
    static_cast<void>(gate.setUserLevel(Level::crash));
    settle();
    static_cast<void>(gate.setUserLevel(Level::off));
    settle();

    EXPECT_THAT(backend.collectionSwitches(), ElementsAre(false, true, false));
}

TEST_F(TelemetryGateTest, BackendUpdatesRunOneAfterAnotherAndSurviveFailures) {
    RecordingTelemetryBackend& backend = attachRecordingBackend();
    backend.answerWith(RecordingTelemetryBackend::Answer::hang);
    storeChoice("crash");
    resolve();
    static_cast<void>(gate.setUserLevel(Level::off));
    settle();
    EXPECT_EQ(backend.collectionSwitches().size(), 1U);

    backend.answerWith(RecordingTelemetryBackend::Answer::fail);
    EXPECT_EQ(backend.releaseHung(), 1U);
    settle();
    static_cast<void>(gate.setUserLevel(Level::usage));
    settle();

    // One update per published state, each with the state current when it runs: the restored
    // choice's (hung), the user's "off" twice (the restore's and its own), then "usage".
    EXPECT_THAT(backend.collectionSwitches(), ElementsAre(true, false, false, true));
    EXPECT_THAT(logMessages(), IsEmpty());
}

TEST_F(TelemetryGateTest, ReportsLeaveOnlyWhenTheLevelAndTheBackendAllowThem) {
    enum class Backend { none, full, cloud };
    struct Row {
        std::string name;
        std::string stored;
        Backend backend;
        bool crashAllowed;
        bool usageAllowed;
    };
    const std::vector<Row> rows = {
        {"no backend attached", "usage", Backend::none, false, false},
        {"level off", "off", Backend::full, false, false},
        {"level crash", "crash", Backend::full, true, false},
        {"level usage", "usage", Backend::full, true, true},
        {"desktop cloud backend at level usage", "usage", Backend::cloud, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto harness = std::make_unique<GateHarness>();
        RecordingTelemetryBackend* recording = nullptr;
        if (row.backend == Backend::full) {
            auto backend = std::make_unique<RecordingTelemetryBackend>(harness->scheduler, true, true);
            recording = backend.get();
            harness->gate.attachBackend(std::move(backend));
        } else if (row.backend == Backend::cloud) {
            harness->gate.attachBackend(std::make_unique<CloudTelemetryBackend>(harness->scheduler));
        }
        harness->storeChoice(row.stored);
        harness->resolve();

        EXPECT_EQ(harness->gate.crashReportsAllowed(), row.crashAllowed);
        EXPECT_EQ(harness->gate.usageEventsAllowed(), row.usageAllowed);

        Future<void> reported = harness->gate.recordError(std::make_exception_ptr(std::runtime_error("boom")), "");
        Future<void> logged = harness->gate.logEvent("studio_opened");
        harness->settle();
        EXPECT_TRUE(reported.hasValue());
        EXPECT_TRUE(logged.hasValue());
        const std::size_t expectedItems = (row.crashAllowed ? 1U : 0U) + (row.usageAllowed ? 1U : 0U);
        EXPECT_EQ(harness->gate.sent().size(), expectedItems);
        if (recording != nullptr) {
            EXPECT_EQ(recording->errors().size(), row.crashAllowed ? 1U : 0U);
            EXPECT_EQ(recording->events().size(), row.usageAllowed ? 1U : 0U);
        }
    }
}

TEST_F(TelemetryGateTest, ACrashReportCarriesOnlyScrubbedTexts) {
    RecordingTelemetryBackend& backend = attachRecordingBackend();
    storeChoice("crash");
    resolve();

    CrashReportOptions options;
    options.fatal = true;
    options.information = {"while saving /home/anna/Taxes/notes.txt"};
    options.reason = "export of '/home/anna/Taxes/return.pdf'";
    Future<void> reported =
        gate.recordError(std::make_exception_ptr(std::runtime_error("cannot open /home/anna/Taxes/return.pdf")),
                         "#0 exportPdf", options);
    settle();

    EXPECT_TRUE(reported.hasValue());
    ASSERT_EQ(gate.sent().size(), 1U);
    const TelemetrySentItem item = gate.sent().front();
    EXPECT_EQ(item.kind, TelemetrySentKind::crashReport);
    EXPECT_EQ(item.title, "std::runtime_error");
    EXPECT_EQ(item.at, clock.now());
    EXPECT_EQ(item.detail,
              "std::runtime_error: cannot open [file].pdf\n"
              "reason: export of '[file].pdf'\n"
              "while saving [file].txt\n"
              "fatal");
    ASSERT_EQ(backend.errors().size(), 1U);
    const auto& call = backend.errors().front();
    EXPECT_EQ(call.text, "std::runtime_error: cannot open [file].pdf");
    EXPECT_EQ(call.stackTrace, "#0 exportPdf");
    EXPECT_TRUE(call.fatal);
    EXPECT_THAT(call.information, ElementsAre("while saving [file].txt"));
    EXPECT_EQ(call.reason, "export of '[file].pdf'");
}

TEST_F(TelemetryGateTest, TheErrorTypeNameTitlesTheReport) {
    attachRecordingBackend();
    storeChoice("crash");
    resolve();
    struct Row {
        std::string name;
        std::exception_ptr error;
        std::string title;
        std::string firstLine;
    };
    const std::vector<Row> rows = {
        {"already scrubbed", std::make_exception_ptr(ScrubbedError("PdfError", "PdfError: bad xref")), "PdfError",
         "PdfError: bad xref"},
        {"thrown text", std::make_exception_ptr(std::string("plain failure")), "std::string",
         "std::string: plain failure"},
        {"no error", nullptr, "unknown", "unknown error"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        static_cast<void>(gate.recordError(row.error, ""));
        EXPECT_EQ(gate.sent().front().title, row.title);
        EXPECT_EQ(gate.sent().front().detail, row.firstLine);
    }
}

TEST_F(TelemetryGateTest, AToolkitErrorIsAFatalReportWithItsContextAsReason) {
    RecordingTelemetryBackend& backend = attachRecordingBackend();
    storeChoice("crash");
    resolve();

    static_cast<void>(gate.recordToolkitError(
        {std::make_exception_ptr(ToolkitError("layout overflow")), "#0 paint", "painting /home/anna/plan.docx"}));
    settle();

    ASSERT_EQ(backend.errors().size(), 1U);
    EXPECT_TRUE(backend.errors().front().fatal);
    EXPECT_EQ(backend.errors().front().reason, "painting [file].docx");
    EXPECT_EQ(gate.sent().front().title, "quorvel::ToolkitError");
}

TEST_F(TelemetryGateTest, AFailingBackendNeitherFailsTheCallerNorForgetsTheReport) {
    RecordingTelemetryBackend& backend = attachRecordingBackend();
    storeChoice("usage");
    resolve();
    backend.answerWith(RecordingTelemetryBackend::Answer::fail);

    Future<void> reported = gate.recordError(std::make_exception_ptr(std::runtime_error("boom")), "");
    Future<void> logged = gate.logEvent("transfer_done");
    settle();

    EXPECT_TRUE(reported.hasValue());
    EXPECT_TRUE(logged.hasValue());
    EXPECT_EQ(gate.sent().size(), 2U);
}

TEST_F(TelemetryGateTest, AUsageEventIsRememberedWithItsParametersInOrder) {
    RecordingTelemetryBackend& backend = attachRecordingBackend();
    storeChoice("usage");
    resolve();
    const TelemetryParameters parameters = {{"tool", "pdf_merge"}, {"pages", 12}, {"ok", true}, {"share", 0.5}};

    static_cast<void>(gate.logEvent("studio_export", parameters));
    static_cast<void>(gate.logEvent("studio_opened", TelemetryParameters{}));
    static_cast<void>(gate.logEvent("studio_closed"));
    settle();

    const std::vector<TelemetrySentItem> sent = gate.sent();
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[2].kind, TelemetrySentKind::usageEvent);
    EXPECT_EQ(sent[2].title, "studio_export");
    EXPECT_EQ(sent[2].detail, "tool: pdf_merge\npages: 12\nok: true\nshare: 0.5");
    EXPECT_EQ(sent[1].detail, "{}");
    EXPECT_EQ(sent[0].detail, "{}");
    ASSERT_EQ(backend.events().size(), 3U);
    EXPECT_EQ(backend.events()[0].parameters, parameters);
    EXPECT_EQ(backend.events()[2].parameters, std::nullopt);
}

TEST_F(TelemetryGateTest, TheMemoryKeepsTheNewest25AndSignalsEachAddition) {
    attachRecordingBackend();
    storeChoice("usage");
    resolve();
    int signals = 0;
    const Subscription listening = gate.sentChanges().listen([&](const std::monostate&) { ++signals; });

    for (int i = 1; i <= 26; ++i) {
        static_cast<void>(gate.logEvent("event_" + std::to_string(i)));
    }
    settle();

    const std::vector<TelemetrySentItem> sent = gate.sent();
    ASSERT_EQ(sent.size(), TelemetryGate::kMaxSentItems);
    EXPECT_EQ(sent.front().title, "event_26");
    EXPECT_EQ(sent.back().title, "event_2");
    EXPECT_EQ(signals, 26);
}

TEST_F(TelemetryGateTest, ADesktopReportIsRememberedAsIndentedJson) {
    nlohmann::ordered_json payload;
    payload["v"] = 1;
    payload["event"] = "active_day";

    gate.rememberDesktopPing("active_day", payload);

    ASSERT_EQ(gate.sent().size(), 1U);
    EXPECT_EQ(gate.sent().front().kind, TelemetrySentKind::desktopPing);
    EXPECT_EQ(gate.sent().front().title, "active_day");
    EXPECT_EQ(gate.sent().front().detail, "{\n  \"v\": 1,\n  \"event\": \"active_day\"\n}");
}

}  // namespace
}  // namespace quorvel
