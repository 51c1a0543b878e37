#include "core/files/safe_file_picker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "channels/channel_exceptions.h"
#include "core/async/manual_scheduler.h"
#include "core/files/fake_file_picker.h"
#include "core/files/guarded_file_picker.h"

namespace quorvel::files {
namespace {

class SafeFilePickerTest : public ::testing::Test {
protected:
    SafeFilePickerTest() { platform_.setInstance(fake_); }

    ManualScheduler scheduler_;
    FilePickerPlatform platform_;
    std::shared_ptr<FakeFilePicker> fake_ = std::make_shared<FakeFilePicker>(scheduler_);
    SafeFilePicker picker_{scheduler_, platform_};
    const PickedFiles files_{PickedFile{"/a/b.pdf", "b.pdf", 3, std::nullopt}};
};

TEST_F(SafeFilePickerTest, ASecondPickWhileOneIsOpenGivesNothingAtOnce) {
    fake_->setBehaviour(FakeFilePicker::Behaviour::hang);
    fake_->setPickedFiles(files_);
    const auto first = picker_.pickFiles();
    const auto second = picker_.pickFiles();
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(second.value(), std::nullopt);
    EXPECT_EQ(fake_->pickRequests().size(), 1u);

    fake_->finishOpenDialog();
    scheduler_.runUntilIdle();
    EXPECT_EQ(first.value(), files_);
    EXPECT_FALSE(picker_.busy());

    (void)picker_.pickFiles();
    EXPECT_EQ(fake_->pickRequests().size(), 2u);
}

TEST_F(SafeFilePickerTest, AFailedPickFreesThePickerAndReachesTheCaller) {
    fake_->setBehaviour(FakeFilePicker::Behaviour::hang);
    const auto first = picker_.pickFiles();
    fake_->failOpenDialog(std::make_exception_ptr(std::runtime_error("denied")));
    scheduler_.runUntilIdle();
    EXPECT_THROW(first.value(), std::runtime_error);
    EXPECT_FALSE(picker_.busy());

    fake_->setBehaviour(FakeFilePicker::Behaviour::answer);
    fake_->setPickedFiles(files_);
    const auto again = picker_.pickFiles();
    scheduler_.runUntilIdle();
    EXPECT_EQ(again.value(), files_);
}

TEST_F(SafeFilePickerTest, FailuresThatMeanNoDialogGiveNothing) {
    struct Row {
        const char* name;
        FakeFilePicker::Behaviour behaviour;
        std::exception_ptr failure;
        bool reachesCaller;
    };
    const Row rows[] = {
        {"platform already shows a dialog", FakeFilePicker::Behaviour::fail,
         std::make_exception_ptr(channels::PlatformException("already_active")), false},
        {"thrown at once", FakeFilePicker::Behaviour::throwAtOnce,
         std::make_exception_ptr(channels::PlatformException("already_active")), false},
        {"other platform error", FakeFilePicker::Behaviour::fail,
         std::make_exception_ptr(channels::PlatformException("permission_denied")), true},
        {"other error thrown at once", FakeFilePicker::Behaviour::throwAtOnce,
         std::make_exception_ptr(std::runtime_error("boom")), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fake_->setBehaviour(row.behaviour);
        fake_->setFailure(row.failure);
        const auto picked = picker_.pickFiles();
        scheduler_.runUntilIdle();
        EXPECT_EQ(picked.hasFailed(), row.reachesCaller);
        if (!row.reachesCaller) {
            EXPECT_EQ(picked.value(), std::nullopt);
        }
        EXPECT_FALSE(picker_.busy());
    }
}

TEST_F(SafeFilePickerTest, PicksThroughTheInstalledGuardAtTheDefaultFolder) {
    shell::FileDialogUnavailableSlot slot;
    int shown = 0;
    shell::FileDialogUnavailableNotice notice(slot, [&] {
        ++shown;
        return true;
    });
    GuardedFilePicker::install(scheduler_, platform_, slot);
    fake_->setBehaviour(FakeFilePicker::Behaviour::noDialogProgram);

    PickFilesRequest request;
    request.initialDirectory = "/home/u";
    request.lockParentWindow = true;
    request.allowMultiple = true;
    const auto picked = picker_.pickFiles(request);
    scheduler_.runUntilIdle();

    EXPECT_EQ(picked.value(), std::nullopt);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(fake_->pickRequests().size(), 1u);
    EXPECT_FALSE(fake_->pickRequests()[0].initialDirectory.has_value());
    EXPECT_FALSE(fake_->pickRequests()[0].lockParentWindow);
    EXPECT_TRUE(fake_->pickRequests()[0].allowMultiple);
}

TEST_F(SafeFilePickerTest, WithoutAPickerTheCallFailsAndLeavesThePickerFree) {
    platform_.setInstance(nullptr);
    const auto picked = picker_.pickFiles();
    scheduler_.runUntilIdle();
    EXPECT_THROW(picked.value(), std::logic_error);
    EXPECT_FALSE(picker_.busy());
}

}  // namespace
}  // namespace quorvel::files
