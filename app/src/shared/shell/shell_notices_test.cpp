#include "shared/shell/shell_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/async/stream.h"
#include "core/preferences/fake_preferences_store.h"
#include "shared/shell/data_saver_service.h"
#include "shared/shell/frame_paint.h"

namespace quorvel::shell {
namespace {

using namespace std::chrono_literals;

TEST(OfflineBannerTest, DetailFollowsThePendingCount) {
    struct Row {
        const char* name;
        std::optional<int> count;
        const char* detail;
    };
    const Row rows[] = {
        {"no count yet", std::nullopt, "Changes will sync when you reconnect"},
        {"nothing queued", 0, "Changes will sync when you reconnect"},
        {"one", 1, "1 change waiting to sync"},
        {"three", 3, "3 changes waiting to sync"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto banner = offlineBanner(row.count);
        EXPECT_EQ(banner.icon, BannerIcon::offline);
        EXPECT_EQ(banner.title, "You are offline");
        EXPECT_EQ(banner.detail, row.detail);
    }
    const auto back = backOnlineBanner();
    EXPECT_EQ(back.title, "Back online");
    EXPECT_TRUE(back.detail.empty());
}

TEST(OfflineBannerTest, TrackerKeepsTheLatestCount) {
    ManualScheduler scheduler;
    StreamController<int> counts(scheduler);
    int changes = 0;
    PendingCountTracker tracker(counts.stream(), [&] { ++changes; });
    EXPECT_FALSE(tracker.latest().has_value());
    counts.add(2);
    counts.add(3);
    scheduler.runUntilIdle();
    EXPECT_EQ(tracker.latest(), 3);
    EXPECT_EQ(changes, 2);
}

class FileDialogNoticeTest : public ::testing::Test {
protected:
    FileDialogUnavailableSlot slot_;
    std::vector<std::string> shown_;
    std::vector<std::string> traces_;
};

TEST_F(FileDialogNoticeTest, LaterNoticeTakesOverAndSurvivesTheFirstOnesDisposal) {
    EXPECT_FALSE(slot_.notifyUnavailable());
    auto first = std::make_unique<FileDialogUnavailableNotice>(slot_, [&] {
        shown_.push_back("first");
        return true;
    });
    FileDialogUnavailableNotice second(slot_, [&] {
        shown_.push_back("second");
        return true;
    });
    first.reset();
    EXPECT_TRUE(slot_.notifyUnavailable());
    EXPECT_EQ(shown_, std::vector<std::string>{"second"});
}

TEST_F(FileDialogNoticeTest, DisposingTheRegisteredNoticeEmptiesTheSlot) {
    {
        FileDialogUnavailableNotice notice(slot_, [] { return true; });
        EXPECT_TRUE(slot_.occupied());
    }
    EXPECT_FALSE(slot_.occupied());
}

TEST_F(FileDialogNoticeTest, NoScreenWritesOnlyTheTrace) {
    FileDialogUnavailableNotice notice(
        slot_, [] { return false; }, [&](std::string_view line) { traces_.emplace_back(line); });
    EXPECT_TRUE(slot_.notifyUnavailable());
    EXPECT_EQ(traces_, std::vector<std::string>{"[FileDialog] no dialog program installed"});
}

TEST(DataSaverServiceTest, EnabledOnlyOnceTheStoredValueWasRead) {
    struct Row {
        const char* name;
        std::optional<bool> stored;
        FakeBehaviour get;
        bool expected;
    };
    const Row rows[] = {
        {"stored true", true, FakeBehaviour::Succeed, true},
        {"stored false", false, FakeBehaviour::Succeed, false},
        {"absent", std::nullopt, FakeBehaviour::Succeed, false},
        {"read fails", true, FakeBehaviour::Fail, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ManualScheduler scheduler;
        FakePreferencesStore store(scheduler);
        if (row.stored) {
            store.backing().setBool("data_saver_enabled", *row.stored);
        }
        store.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Hang);
        if (row.get == FakeBehaviour::Fail) {
            store.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail);
        }
        DataSaverService service(store);
        EXPECT_FALSE(service.enabled());
        store.releaseHung();
        scheduler.runUntilIdle();
        EXPECT_EQ(service.enabled(), row.expected);
    }
}

TEST(LetFramePaintTest, ReturnsOneTurnAfterTheRequestedFrameEnded) {
    ManualScheduler scheduler;
    std::function<void()> endFrame;
    int requests = 0;
    auto done = letFramePaint(scheduler, [&](std::function<void()> frameEnded) {
        ++requests;
        endFrame = std::move(frameEnded);
    });
    EXPECT_EQ(requests, 1);
    scheduler.runUntilIdle();
    EXPECT_FALSE(done.isReady()) << "no frame has been drawn yet";
    endFrame();
    EXPECT_FALSE(done.isReady()) << "the frame needs one more turn to reach the screen";
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.isReady());
}

}  // namespace
}  // namespace quorvel::shell
