#include "core/lifecycle/app_error_handlers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/lifecycle/firebase_availability.h"
#include "core/lifecycle/lifecycle_test_support.h"
#include "shared/errors/error_text.h"

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct Recorded {
    std::string kind;  // "error" or "toolkit"
    std::string text;
    bool fatal = false;

    friend bool operator==(const Recorded&, const Recorded&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Recorded& r) {
        return out << r.kind << "(" << r.text << (r.fatal ? ", fatal" : "") << ")";
    }
};

class FakeCrashReports final : public CrashReports {
public:
    FakeCrashReports(bool allowed, std::vector<Recorded>& recorded) : allowed_(allowed), recorded_(recorded) {}
    bool crashReportsAllowed() const override { return allowed_; }
    void recordError(std::exception_ptr error, std::optional<std::string>, bool fatal) override {
        recorded_.push_back({"error", errorTextOf(error), fatal});
    }
    void recordToolkitError(const ToolkitErrorReport& report) override {
        recorded_.push_back({"toolkit", errorTextOf(report.exception) + " while " + report.context.value_or("?"), true});
    }

private:
    bool allowed_;
    std::vector<Recorded>& recorded_;
};

const std::string kFatal = "Bad state: boom";
const std::string kNonFatal = "Failed to load font Roboto";
const std::string kSuppressed = "[cloud_firestore/permission-denied] Missing or insufficient permissions.";

enum class Hook { zone, platform, toolkit };

struct Row {
    const char* name;
    Hook hook;
    std::string error;
    bool backend;
    bool allowed;
    std::vector<std::string> log;
    std::vector<Recorded> recorded;
    bool presented = false;
};

std::vector<Row> rows() {
    const std::string fatalError = " | " + kFatal;
    return {
        // While the backend is down a fatal error is still logged (the cloud rule drops it).
        {"zone fatal, backend down", Hook::zone, kFatal, false, true,
         {"E Desktop fatal error" + fatalError, "E Unreported fatal error" + fatalError}, {}},
        {"zone fatal, no crash reports on this desktop", Hook::zone, kFatal, true, false,
         {"E Desktop fatal error" + fatalError, "E Unreported fatal error" + fatalError}, {}},
        {"zone fatal, reports allowed", Hook::zone, kFatal, true, true,
         {"E Desktop fatal error" + fatalError}, {{"error", kFatal, true}}},
        {"zone non-fatal, reports allowed", Hook::zone, kNonFatal, true, true,
         {"E Desktop error | " + kNonFatal}, {{"error", kNonFatal, false}}},
        {"zone non-fatal, reports not allowed", Hook::zone, kNonFatal, true, false, {}, {}},
        {"zone non-fatal, backend down", Hook::zone, kNonFatal, false, true, {}, {}},
        {"zone suppressed never reaches the reports", Hook::zone, kSuppressed, true, true, {}, {}},
        {"platform fatal, backend down", Hook::platform, kFatal, false, false,
         {"E Desktop fatal error" + fatalError, "E Unreported fatal error" + fatalError}, {}},
        {"platform suppressed", Hook::platform, kSuppressed, true, true, {}, {}},
        {"toolkit fatal, backend down", Hook::toolkit, kFatal, false, true,
         {"E Fatal UI toolkit error: " + kFatal + fatalError}, {}, true},
        {"toolkit fatal, no crash reports", Hook::toolkit, kFatal, true, false,
         {"E Fatal UI toolkit error: " + kFatal + fatalError, "E Desktop fatal error" + fatalError,
          "E Unreported fatal error" + fatalError},
         {}, true},
        {"toolkit fatal, reports allowed", Hook::toolkit, kFatal, true, true,
         {"E Fatal UI toolkit error: " + kFatal + fatalError}, {{"toolkit", kFatal + " while painting", true}}, true},
        {"toolkit non-fatal, reports allowed", Hook::toolkit, kNonFatal, true, true,
         {"E Desktop error | " + kNonFatal}, {{"error", kNonFatal, false}}},
        {"toolkit non-fatal, backend down", Hook::toolkit, kNonFatal, false, true, {}, {}},
        {"toolkit suppressed", Hook::toolkit, kSuppressed, true, true, {}, {}},
    };
}

TEST(AppErrorHandlersTest, ClassifiesLogsAndReportsByBackendAndConsent) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        testing::LogCapture log;
        std::vector<Recorded> recorded;
        int presented = 0;
        AppErrorHandlers handlers(
            log.logger(), [&row] { return row.backend; }, [&presented](const ToolkitErrorReport&) { ++presented; });
        handlers.setCrashReports(std::make_unique<FakeCrashReports>(row.allowed, recorded));
        const auto error = std::make_exception_ptr(std::runtime_error(row.error));

        switch (row.hook) {
            case Hook::zone:
                handlers.handleZoneError(error, std::nullopt);
                break;
            case Hook::platform:
                EXPECT_TRUE(handlers.handlePlatformError(error, "frame0"));
                break;
            case Hook::toolkit:
                handlers.handleToolkitError(ToolkitErrorReport{error, std::nullopt, "painting"});
                break;
        }

        EXPECT_THAT(log.entries(), ElementsAreArray(row.log));
        EXPECT_THAT(recorded, ElementsAreArray(row.recorded));
        EXPECT_EQ(presented, row.presented ? 1 : 0);
    }
}

TEST(AppErrorHandlersTest, WithoutCrashReportsEveryReportIsUnreported) {
    testing::LogCapture log;
    AppErrorHandlers handlers(log.logger(), [] { return true; });

    handlers.reportFatal(std::make_exception_ptr(std::runtime_error("gone")), std::nullopt);
    handlers.reportFatal(std::make_exception_ptr(42), std::nullopt, true);

    EXPECT_THAT(log.entries(), ElementsAre("E Desktop error | gone", "E Unreported error | gone",
                                           "E Desktop fatal error", "E Unreported fatal error"));
}

TEST(AppErrorHandlersTest, StackGoesToTheConsoleAndNonStandardErrorsAreFatal) {
    testing::LogCapture log;
    AppErrorHandlers handlers(log.logger(), [] { return false; });

    handlers.handleZoneError(std::make_exception_ptr(7), std::string("frame0 boot.cpp:12"));

    EXPECT_THAT(log.entries(), ElementsAre("E Desktop fatal error", "E Unreported fatal error"));
    EXPECT_THAT(log.console(), ::testing::HasSubstr("frame0 boot.cpp:12"));
}

TEST(AppErrorHandlersTest, ThrowingFlagOrReportsNeverEscape) {
    class ThrowingReports final : public CrashReports {
    public:
        bool crashReportsAllowed() const override { throw std::runtime_error("gate"); }
        void recordError(std::exception_ptr, std::optional<std::string>, bool) override {}
        void recordToolkitError(const ToolkitErrorReport&) override {}
    };
    testing::LogCapture log;
    AppErrorHandlers handlers(log.logger(), []() -> bool { throw std::runtime_error("flag"); },
                              [](const ToolkitErrorReport&) { throw std::runtime_error("dump"); });
    handlers.setCrashReports(std::make_unique<ThrowingReports>());
    const auto error = std::make_exception_ptr(std::runtime_error("boom"));

    handlers.handleZoneError(error, std::nullopt);
    handlers.handleToolkitError(ToolkitErrorReport{error, std::nullopt, std::nullopt});

    EXPECT_THAT(log.entries(), ElementsAre("E Desktop fatal error | boom", "E Unreported fatal error | boom",
                                           "E Fatal UI toolkit error: boom | boom"));
}

TEST(AppErrorHandlersTest, DefaultFlagIsTheProcessBackendFlag) {
    testing::LogCapture log;
    std::vector<Recorded> recorded;
    AppErrorHandlers handlers(log.logger());
    handlers.setCrashReports(std::make_unique<FakeCrashReports>(true, recorded));
    const auto error = std::make_exception_ptr(std::runtime_error(kFatal));

    ASSERT_FALSE(firebaseAvailable());
    handlers.handleZoneError(error, std::nullopt);
    setFirebaseAvailable(true);
    handlers.handleZoneError(error, std::nullopt);
    setFirebaseAvailable(false);

    EXPECT_THAT(recorded, ElementsAre(Recorded{"error", kFatal, true}));
}

TEST(AppErrorHandlersTest, WorkerErrorsAreLoggedAsUncaught) {
    testing::LogCapture log;
    AppErrorHandlers handlers(log.logger(), [] { return false; });

    handlers.handleWorkerError(std::make_exception_ptr(std::runtime_error("thread died")), std::nullopt);

    EXPECT_THAT(log.entries(), ElementsAre("E Uncaught root isolate error | thread died"));
}

}  // namespace
}  // namespace quorvel
