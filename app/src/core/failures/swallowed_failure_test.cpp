#include "core/failures/swallowed_failure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cloud/backend_failure.h"
#include "core/telemetry/recording_telemetry_backend.h"
#include "core/telemetry/telemetry_test_support.h"

namespace quorvel {
namespace {

class ReportSwallowedFailureTest : public ::testing::Test {
protected:
    RecordingTelemetryBackend& attachBackend(bool crashReports) {
        auto backend = std::make_unique<RecordingTelemetryBackend>(harness.scheduler, crashReports, true);
        RecordingTelemetryBackend& recording = *backend;
        harness.gate.attachBackend(std::move(backend));
        return recording;
    }

    testing_support::GateHarness harness;
};

TEST_F(ReportSwallowedFailureTest, RecordsANonFatalReportNamingThePlace) {
    RecordingTelemetryBackend& backend = attachBackend(true);
    harness.storeChoice("crash");
    harness.resolve();

    reportSwallowedFailure(harness.gate, "documentProvider",
                           std::make_exception_ptr(cloud::BackendFailure("cloud_firestore", "unavailable", "offline")));
    harness.settle();

    ASSERT_EQ(backend.errors().size(), 1U);
    const RecordingTelemetryBackend::ErrorCall& report = backend.errors().front();
    EXPECT_EQ(report.typeName, "quorvel::SwallowedFailure");
    EXPECT_EQ(report.text,
              "quorvel::SwallowedFailure: Swallowed failure in documentProvider: "
              "[cloud_firestore/unavailable] offline");
    EXPECT_EQ(report.reason, "documentProvider");
    EXPECT_FALSE(report.fatal);
    EXPECT_TRUE(report.information.empty());
    EXPECT_FALSE(report.stackTrace.empty());
}

TEST_F(ReportSwallowedFailureTest, DroppedWhileCrashReportsAreNotAllowed) {
    RecordingTelemetryBackend& backend = attachBackend(false);
    harness.storeChoice("crash");
    harness.resolve();

    reportSwallowedFailure(harness.gate, "cvProvider.defaultCV", std::make_exception_ptr(std::runtime_error("x")));
    harness.settle();

    EXPECT_TRUE(backend.errors().empty());
}

TEST(SwallowedFailureTextTest, TextFormOfAnyFailure) {
    EXPECT_EQ(failureText(std::make_exception_ptr(std::runtime_error("disk full"))), "disk full");
    EXPECT_EQ(failureText(std::make_exception_ptr(42)), "unknown error");
    EXPECT_EQ(failureText(nullptr), "unknown error");
    EXPECT_STREQ(SwallowedFailure("authProvider.getCurrentUser", "boom").what(),
                 "Swallowed failure in authProvider.getCurrentUser: boom");
}

TEST(SwallowedFailureWithoutGateTest, NeverThrowsBeforeTheProcessGateExists) {
    EXPECT_NO_THROW(reportSwallowedFailure("authProvider.getCurrentUser", std::runtime_error("no backend")));
    EXPECT_NO_THROW(reportSwallowedFailure("authProvider.getCurrentUser", std::current_exception()));
}

}  // namespace
}  // namespace quorvel
