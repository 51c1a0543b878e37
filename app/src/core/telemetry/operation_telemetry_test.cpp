#include "core/telemetry/operation_telemetry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/async_errors.h"
#include "core/logging/fake_wall_clock.h"
#include "core/telemetry/operation_telemetry_recorder.h"
#include "core/telemetry/telemetry_errors.h"

namespace quorvel {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 2026-03-01T09:30:00Z.
const WallClock::TimePoint kNow{seconds{1'772'357'400}};

TEST(OperationTelemetryTest, FileSizeBuckets) {
    struct Row {
        std::int64_t bytes;
        std::string bucket;
    };
    const std::vector<Row> rows = {
        {-1, "unknown"},          {0, "empty"},          {1, "lt_256kb"},           {262'143, "lt_256kb"},
        {262'144, "256kb_1mb"},   {1'048'575, "256kb_1mb"}, {1'048'576, "1mb_10mb"}, {10'485'759, "1mb_10mb"},
        {10'485'760, "10mb_50mb"}, {52'428'799, "10mb_50mb"}, {52'428'800, "gte_50mb"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(OperationTelemetry::fileSizeBucket(row.bytes), row.bucket) << row.bytes;
    }
}

TEST(OperationTelemetryTest, ErrorCodesTakeTheFirstMatchingRow) {
    struct Row {
        std::string text;
        std::string code;
    };
    const std::vector<Row> rows = {
        {"Uncaught exception in share sheet", "crash"},
        {"quorvel::ToolkitError: layout overflow", "crash"},
        {"[cloud_firestore/permission-denied] missing rights", "permission_denied"},
        {"Permission denied: /tmp/x", "permission_denied"},
        {"network timeout while uploading", "timeout"},
        {"Request TIMED OUT", "timeout"},
        {"SocketException: connection reset", "network"},
        {"device is offline", "network"},
        {"HTTP 413 payload", "file_too_large"},
        {"file too large", "file_too_large"},
        {"HTTP 429", "rate_limited"},
        {"Rate limit exceeded", "rate_limited"},
        {"Operation cancelled", "cancelled"},
        {"user canceled", "cancelled"},
        {"disk full", "unknown"},
        {"", "unknown"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(OperationTelemetry::normalizeErrorCode(row.text), row.code) << row.text;
    }
}

TEST(OperationTelemetryTest, AnErrorsTypeNameCountsTowardsItsCode) {
    EXPECT_EQ(OperationTelemetry::normalizeErrorCode(std::make_exception_ptr(ToolkitError("overflow"))), "crash");
    EXPECT_EQ(OperationTelemetry::normalizeErrorCode(std::make_exception_ptr(TimeoutException(seconds{5}))),
              "timeout");
    EXPECT_EQ(OperationTelemetry::normalizeErrorCode(std::make_exception_ptr(std::runtime_error("disk full"))),
              "unknown");
}

class OperationTelemetryEventTest : public ::testing::Test {
protected:
    FakeWallClock clock{kNow};
    FixedOffsetTimeZone zone{hours{2}};
    OperationTelemetry telemetry{clock, zone};
};

TEST_F(OperationTelemetryEventTest, ASucceededOperationWithoutError) {
    const OperationTelemetryEvent event =
        telemetry.event(microseconds{1'999}, nullptr, 262'144, OperationTelemetryOutcome::succeeded, "share_link");

    EXPECT_EQ(event.durationMs, 1);
    EXPECT_EQ(event.errorCode, std::nullopt);
    EXPECT_EQ(event.toJson().dump(),
              R"({"area":"sharing","outcome":"succeeded","timestamp":"2026-03-01T11:30:00.000+02:00",)"
              R"("tool":"share_link","fileSizeBucket":"256kb_1mb","durationMs":1})");
}

TEST_F(OperationTelemetryEventTest, AFailedOperationCarriesOnlyItsErrorCode) {
    const OperationTelemetryEvent event =
        telemetry.event(std::nullopt, std::make_exception_ptr(std::runtime_error("upload of /home/a/b.pdf timed out")),
                        -1, OperationTelemetryOutcome::failed, "share_email");

    EXPECT_EQ(event.toJson().dump(),
              R"({"area":"sharing","outcome":"failed","timestamp":"2026-03-01T11:30:00.000+02:00",)"
              R"("tool":"share_email","fileSizeBucket":"unknown","errorCode":"timeout"})");
}

class OperationTelemetryRecorderTest : public OperationTelemetryEventTest {
protected:
    AppLogBuffer ring{clock};
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogger logger{ring, console};
    OperationTelemetryLoggerSink sink{logger};
    OperationTelemetryRecorder recorder{telemetry, sink};
};

TEST_F(OperationTelemetryRecorderTest, OnlyFailuresAreLogged) {
    for (const auto outcome : {OperationTelemetryOutcome::started, OperationTelemetryOutcome::succeeded,
                               OperationTelemetryOutcome::cancelled}) {
        static_cast<void>(recorder.record(10, outcome, "share_link"));
    }
    EXPECT_THAT(ring.recent(), IsEmpty());

    const OperationTelemetryEvent event = recorder.record(0, OperationTelemetryOutcome::failed, "share_link",
                                                          milliseconds{40},
                                                          std::make_exception_ptr(std::runtime_error("offline")));

    EXPECT_EQ(event.errorCode, "network");
    EXPECT_THAT(ring.recent(),
                ElementsAre("2026-03-01T09:30:00.000Z W [operation_telemetry] "
                            R"({"area":"sharing","outcome":"failed","timestamp":"2026-03-01T11:30:00.000+02:00",)"
                            R"("tool":"share_link","fileSizeBucket":"empty","durationMs":40,"errorCode":"network"})"));
}

}  // namespace
}  // namespace quorvel
