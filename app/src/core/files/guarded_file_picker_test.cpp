#include "core/files/guarded_file_picker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "channels/channel_exceptions.h"
#include "core/async/manual_scheduler.h"
#include "core/files/fake_file_picker.h"

namespace quorvel::files {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(FileDialogProgramMissingTest, NeedsTheLookupFailureAndADialogProgram) {
    struct Row {
        const char* text;
        bool missing;
    };
    const Row rows[] = {
        {"ProcessException: Couldn't find the executable zenity in the path.", true},
        {"Couldn't find the executable kdialog", true},
        {"Unable to find the executable qarma", true},
        {"Couldn't find the executable yad in the path.", false},
        {"kdialog exited with code 1", false},
        {"Find the executable zenity", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(isFileDialogProgramMissing(row.text), row.missing);
        EXPECT_EQ(isFileDialogProgramMissing(std::make_exception_ptr(std::runtime_error(row.text))), row.missing);
    }
    EXPECT_FALSE(isFileDialogProgramMissing(std::make_exception_ptr(42)));
}

class GuardedFilePickerTest : public ::testing::Test {
protected:
    std::shared_ptr<GuardedFilePicker> guarded(std::shared_ptr<FilePicker> inner) {
        return std::make_shared<GuardedFilePicker>(scheduler_, std::move(inner), slot_,
                                                   [this](std::string_view line) { traces_.emplace_back(line); });
    }

    // A notice that counts how often it was shown.
    std::unique_ptr<shell::FileDialogUnavailableNotice> mountNotice() {
        return std::make_unique<shell::FileDialogUnavailableNotice>(slot_, [this] {
            ++noticesShown_;
            return true;
        });
    }

    template <class T>
    Future<T> settle(Future<T> future) {
        scheduler_.runUntilIdle();
        return future;
    }

    ManualScheduler scheduler_;
    shell::FileDialogUnavailableSlot slot_;
    std::shared_ptr<FakeFilePicker> fake_ = std::make_shared<FakeFilePicker>(scheduler_);
    std::vector<std::string> traces_;
    int noticesShown_ = 0;
};

TEST_F(GuardedFilePickerTest, ForwardsEachRequestWithTheParentLockOffAndNoFolderForPicks) {
    auto picker = guarded(fake_);
    PickFilesRequest pick;
    pick.dialogTitle = "Pick";
    pick.initialDirectory = "/home/u/Documents";
    pick.type = FilePickerType::custom;
    pick.allowedExtensions = std::vector<std::string>{"pdf"};
    pick.allowMultiple = true;
    pick.withData = true;
    pick.withReadStream = true;
    pick.lockParentWindow = true;
    SaveFileRequest save{"a.pdf", "Save", "/home/u", FilePickerType::custom, std::vector<std::string>{"pdf"}, true};
    DirectoryRequest folder{"Folder", "/home/u", true};

    settle(picker->pickFiles(pick));
    settle(picker->saveFile(save));
    settle(picker->getDirectoryPath(folder));

    PickFilesRequest expectedPick = pick;
    expectedPick.initialDirectory.reset();
    expectedPick.lockParentWindow = false;
    SaveFileRequest expectedSave = save;
    expectedSave.lockParentWindow = false;
    DirectoryRequest expectedFolder = folder;
    expectedFolder.lockParentWindow = false;
    EXPECT_THAT(fake_->pickRequests(), ElementsAre(expectedPick));
    EXPECT_THAT(fake_->saveRequests(), ElementsAre(expectedSave));
    EXPECT_THAT(fake_->directoryRequests(), ElementsAre(expectedFolder));
}

TEST_F(GuardedFilePickerTest, PassesAnswersAndCancelsThrough) {
    auto picker = guarded(fake_);
    const PickedFiles files{PickedFile{"/a/b.pdf", "b.pdf", 3, std::nullopt}};
    fake_->setPickedFiles(files);
    fake_->setChosenPath("/a/c.pdf");
    EXPECT_EQ(settle(picker->pickFiles({})).value(), files);
    EXPECT_EQ(settle(picker->saveFile({})).value(), "/a/c.pdf");
    fake_->setChosenPath(std::nullopt);
    EXPECT_EQ(settle(picker->getDirectoryPath({})).value(), std::nullopt);
}

TEST_F(GuardedFilePickerTest, MissingDialogProgramShowsTheMountedNoticeAndCountsAsCancel) {
    auto picker = guarded(fake_);
    const auto notice = mountNotice();
    fake_->setBehaviour(FakeFilePicker::Behaviour::noDialogProgram);

    const auto picked = settle(picker->pickFiles({}));
    const auto saved = settle(picker->saveFile({}));
    const auto folder = settle(picker->getDirectoryPath({}));

    EXPECT_EQ(picked.value(), std::nullopt);
    EXPECT_EQ(saved.value(), std::nullopt);
    EXPECT_EQ(folder.value(), std::nullopt);
    EXPECT_EQ(noticesShown_, 3);
    EXPECT_THAT(traces_, IsEmpty());
}

TEST_F(GuardedFilePickerTest, MissingDialogProgramWithoutNoticeWritesTheConsoleLine) {
    auto picker = guarded(fake_);
    fake_->setBehaviour(FakeFilePicker::Behaviour::noDialogProgram);
    EXPECT_EQ(settle(picker->pickFiles({})).value(), std::nullopt);
    EXPECT_THAT(traces_, ElementsAre("[FileDialog] no dialog program installed: ProcessException: Couldn't find the "
                                     "executable zenity in the path."));
}

TEST_F(GuardedFilePickerTest, AMissingProgramThrownByTheCallItselfIsGuardedToo) {
    auto picker = guarded(fake_);
    const auto notice = mountNotice();
    fake_->setBehaviour(FakeFilePicker::Behaviour::throwAtOnce);
    fake_->setFailure(std::make_exception_ptr(std::runtime_error("Couldn't find the executable qarma")));
    EXPECT_EQ(settle(picker->saveFile({})).value(), std::nullopt);
    EXPECT_EQ(noticesShown_, 1);
}

TEST_F(GuardedFilePickerTest, OtherFailuresReachTheCallerUnchanged) {
    auto picker = guarded(fake_);
    const auto notice = mountNotice();
    fake_->setBehaviour(FakeFilePicker::Behaviour::fail);
    fake_->setFailure(std::make_exception_ptr(channels::PlatformException("permission_denied", "/root is denied")));

    const auto picked = settle(picker->pickFiles({}));
    ASSERT_TRUE(picked.hasFailed());
    try {
        picked.value();
        FAIL() << "no failure";
    } catch (const channels::PlatformException& error) {
        EXPECT_EQ(error.code(), "permission_denied");
    }

    fake_->setBehaviour(FakeFilePicker::Behaviour::throwAtOnce);
    fake_->setFailure(std::make_exception_ptr(std::runtime_error("kdialog exited with code 1")));
    EXPECT_THROW(settle(picker->getDirectoryPath({})).value(), std::runtime_error);
    EXPECT_EQ(noticesShown_, 0);
}

TEST_F(GuardedFilePickerTest, ANoticeMountedWhileTheDialogWasOpenIsTheOneShown) {
    auto picker = guarded(fake_);
    fake_->setBehaviour(FakeFilePicker::Behaviour::hang);
    const auto picked = picker->pickFiles({});
    const auto notice = mountNotice();
    fake_->failOpenDialog(std::make_exception_ptr(std::runtime_error("Couldn't find the executable zenity")));
    EXPECT_EQ(settle(picked).value(), std::nullopt);
    EXPECT_EQ(noticesShown_, 1);
    EXPECT_THAT(traces_, IsEmpty());
}

TEST_F(GuardedFilePickerTest, AGuardAroundAGuardReportsTheMissingProgramOnce) {
    auto picker = guarded(guarded(fake_));
    const auto notice = mountNotice();
    fake_->setBehaviour(FakeFilePicker::Behaviour::noDialogProgram);
    EXPECT_EQ(settle(picker->pickFiles({})).value(), std::nullopt);
    EXPECT_EQ(noticesShown_, 1);
}

TEST_F(GuardedFilePickerTest, InstallWrapsThePlatformPickerOnce) {
    FilePickerPlatform platform;
    EXPECT_THROW(GuardedFilePicker::install(scheduler_, platform, slot_), std::logic_error);

    platform.setInstance(fake_);
    GuardedFilePicker::install(scheduler_, platform, slot_);
    const auto first = platform.instance();
    GuardedFilePicker::install(scheduler_, platform, slot_);
    EXPECT_EQ(platform.instance(), first);

    const auto* wrapper = dynamic_cast<const GuardedFilePicker*>(first.get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->inner(), fake_);
}

}  // namespace
}  // namespace quorvel::files
