#include "core/startup_checks/safe_dispose_camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::startup_checks {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// Refuses a second release, as camera plugins do.
class FakeCamera final : public CameraController {
public:
    explicit FakeCamera(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<void> dispose() override {
        if (throwsAtOnce) {
            throw std::runtime_error("camera plugin gone");
        }
        if (disposed) {
            return makeFailedFuture<void>(scheduler_, std::logic_error("CameraController was used after being disposed"));
        }
        disposed = true;
        return makeReadyFuture(scheduler_);
    }

    bool disposed = false;
    bool throwsAtOnce = false;

private:
    Scheduler& scheduler_;
};

class SafeDisposeCameraTest : public ::testing::Test {
protected:
    void dispose(std::shared_ptr<CameraController> camera) {
        const Future<void> done = safeDisposeCamera(scheduler, std::move(camera), logger);
        scheduler.runUntilIdle();
        EXPECT_TRUE(done.hasValue());
    }

    ManualScheduler scheduler;
    FakeWallClock wallClock{WallClock::TimePoint(1s)};
    AppLogBuffer ring{wallClock};
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogger logger{ring, consoleLogger};
};

TEST_F(SafeDisposeCameraTest, ReleasesOnceAndLogsASecondRelease) {
    dispose(nullptr);
    auto camera = std::make_shared<FakeCamera>(scheduler);
    dispose(camera);
    EXPECT_TRUE(camera->disposed);
    EXPECT_THAT(ring.recent(), IsEmpty());

    dispose(camera);
    ASSERT_EQ(ring.recent().size(), 1u);
    EXPECT_THAT(ring.recent()[0], HasSubstr("W Camera dispose failed (ignored) | CameraController was used after being disposed"));

    camera->throwsAtOnce = true;
    dispose(camera);
    EXPECT_EQ(ring.recent().size(), 2u);
}

}  // namespace
}  // namespace quorvel::startup_checks
