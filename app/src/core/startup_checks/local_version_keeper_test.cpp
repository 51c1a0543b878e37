#include "core/startup_checks/local_version_keeper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::startup_checks {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

class LocalVersionKeeperTest : public ::testing::Test {
protected:
    LocalVersionKeeperTest() {
        folder = fs::temp_directory_path() / ("quorvel_keep_version_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "folder");
        std::ofstream(folder / "report.docx") << "content";
        fs::create_symlink(folder / "report.docx", folder / "link.docx");
        keeper.setHook([this](const std::string& path, LocalVersionReason reason) {
            kept.push_back({path, reason});
            if (hookThrows) {
                throw std::runtime_error("disk full");
            }
            if (hookFails) {
                return makeFailedFuture<void>(scheduler, std::runtime_error("copy failed"));
            }
            return makeReadyFuture(scheduler);
        });
    }
    ~LocalVersionKeeperTest() override { fs::remove_all(folder); }

    void keep(const fs::path& path, LocalVersionReason reason = LocalVersionReason::saved) {
        const Future<void> done = keeper.keep(scheduler, path.string(), reason);
        scheduler.runUntilIdle();
        EXPECT_TRUE(done.hasValue());
    }

    struct Kept {
        std::string path;
        LocalVersionReason reason;
    };

    fs::path folder;
    ManualScheduler scheduler;
    FakeWallClock wallClock{WallClock::TimePoint(1s)};
    AppLogBuffer ring{wallClock};
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogger logger{ring, consoleLogger};
    LocalVersionKeeper keeper{logger};
    std::vector<Kept> kept;
    bool hookThrows = false;
    bool hookFails = false;
};

TEST_F(LocalVersionKeeperTest, KeepsOnlyRegularFilesWithoutFollowingLinks) {
    keep(folder / "missing.docx");
    keep(folder / "folder");
    keep(folder / "link.docx");
    EXPECT_THAT(kept, IsEmpty());

    keep(folder / "report.docx", LocalVersionReason::replaced);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].path, (folder / "report.docx").string());
    EXPECT_EQ(kept[0].reason, LocalVersionReason::replaced);
    EXPECT_THAT(ring.recent(), IsEmpty());
}

TEST_F(LocalVersionKeeperTest, NothingHappensBeforeTheHookIsSet) {
    keeper.clearHook();
    keep(folder / "report.docx");
    EXPECT_THAT(kept, IsEmpty());
}

TEST_F(LocalVersionKeeperTest, AFailingHookIsLoggedOnceAndTheSaveGoesOn) {
    for (const bool throwsAtOnce : {true, false}) {
        SCOPED_TRACE(throwsAtOnce ? "throws" : "fails later");
        hookThrows = throwsAtOnce;
        hookFails = !throwsAtOnce;
        const auto before = ring.recent().size();
        keep(folder / "report.docx");
        const auto lines = ring.recent();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_THAT(lines.back(), HasSubstr("W [Versions] no version was kept before overwriting a file; the save goes on | "));
    }
}

}  // namespace
}  // namespace quorvel::startup_checks
