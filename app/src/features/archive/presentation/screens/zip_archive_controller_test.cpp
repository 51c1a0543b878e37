#include "features/archive/presentation/screens/zip_archive_controller.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/files/fake_file_picker.h"
#include "features/archive/data/services/zip_archive_service.h"
#include "features/archive/presentation/services/archive_test_folder.h"

namespace quorvel::archive {
namespace {

using testing::bytesOf;
using testing::readText;
using testing::TestFolder;

std::vector<std::uint8_t> makeZip(const std::vector<ZipSourceFile>& files,
                                  const std::optional<std::string>& password = std::nullopt) {
    return ZipArchiveService().create(files, password);
}

files::PickedFile picked(std::string name, std::optional<std::vector<std::uint8_t>> bytes) {
    files::PickedFile file;
    file.path = "/picked/" + name;
    file.name = std::move(name);
    file.size = bytes ? bytes->size() : 0;
    file.bytes = std::move(bytes);
    return file;
}

class ZipArchiveControllerTest : public ::testing::Test {
protected:
    ZipArchiveControllerTest() {
        ZipArchiveDependencies dependencies;
        dependencies.scheduler = &scheduler_;
        dependencies.filePicker = [this] { return picker_; };
        dependencies.runner = [this](std::function<void()> work) {
            if (holdWork_) {
                heldWork_.push_back(std::move(work));
            } else {
                work();
            }
        };
        dependencies.translate = [](std::string_view english) { return "~" + std::string(english); };
        dependencies.logError = [this](std::string_view message, std::string_view error) {
            logged_.push_back(std::string(message) + ": " + std::string(error));
        };
        controller_ = ZipArchiveController::create(std::move(dependencies));
        controller_->setListener([this] { ++notified_; });
    }

    const ZipArchiveScreenState& state() const { return controller_->state(); }

    void settle(const Future<void>& operation) {
        scheduler_.runUntilIdle();
        ASSERT_TRUE(operation.isReady());
    }

    void chooseArchive(std::optional<std::string> name, std::vector<std::uint8_t> bytes) {
        picker_->setPickedFiles(files::PickedFiles{picked(name.value_or(""), std::move(bytes))});
        settle(controller_->pickArchive());
    }

    ManualScheduler scheduler_;
    std::shared_ptr<files::FakeFilePicker> picker_ = std::make_shared<files::FakeFilePicker>(scheduler_);
    std::shared_ptr<ZipArchiveController> controller_;
    std::vector<std::string> logged_;
    int notified_ = 0;
    bool holdWork_ = false;
    std::deque<std::function<void()>> heldWork_;
    TestFolder folder_;
};

TEST_F(ZipArchiveControllerTest, StartsInCreateModeWithNothingChosen) {
    EXPECT_EQ(state().mode, ArchiveMode::zip);
    EXPECT_TRUE(state().chosenFiles.empty());
    EXPECT_EQ(state().archiveBytes, nullptr);
    EXPECT_FALSE(state().inspection);
    EXPECT_FALSE(state().busy);
    EXPECT_TRUE(state().passwordHidden);
    EXPECT_EQ(state().nameField, "Quorvel files");
    EXPECT_EQ(state().passwordField, "");
}

TEST_F(ZipArchiveControllerTest, SwitchingModesClearsPasswordAndBannersButKeepsTheWork) {
    picker_->setPickedFiles(files::PickedFiles{picked("a.txt", bytesOf("alpha"))});
    settle(controller_->pickFiles());
    chooseArchive("Report.zip", makeZip({{"r.txt", bytesOf("report")}}));
    controller_->changeMode(ArchiveMode::unzip);
    controller_->setPasswordField("secret");
    picker_->setPickedFiles(files::PickedFiles{picked("x", std::nullopt)});
    settle(controller_->pickFiles());
    ASSERT_TRUE(state().errorMessage);

    controller_->changeMode(ArchiveMode::zip);

    EXPECT_EQ(state().mode, ArchiveMode::zip);
    EXPECT_EQ(state().passwordField, "");
    EXPECT_FALSE(state().errorMessage);
    EXPECT_FALSE(state().successMessage);
    EXPECT_EQ(state().chosenFiles.size(), 1u);
    EXPECT_NE(state().archiveBytes, nullptr);
    EXPECT_TRUE(state().inspection);
}

TEST_F(ZipArchiveControllerTest, AddsPickedFilesInOrderAndRefusesUnreadableOnes) {
    picker_->setPickedFiles(files::PickedFiles{picked("a.txt", bytesOf("alpha")), picked("b.txt", bytesOf("be"))});
    settle(controller_->pickFiles());
    settle(controller_->pickFiles());  // the same files again: the service renames the copies
    ASSERT_EQ(state().chosenFiles.size(), 4u);
    EXPECT_EQ(state().chosenFiles[2].name, "a.txt");
    EXPECT_EQ(state().summaryFileCount(), 4u);
    EXPECT_EQ(state().summaryTotalBytes(), 14u);
    const files::PickFilesRequest& request = picker_->pickRequests().front();
    EXPECT_EQ(request.dialogTitle, "~Choose files to add to the ZIP");
    EXPECT_TRUE(request.allowMultiple);
    EXPECT_TRUE(request.withData);

    picker_->setPickedFiles(files::PickedFiles{picked("c.txt", bytesOf("c")), picked("d.txt", std::nullopt)});
    settle(controller_->pickFiles());
    EXPECT_EQ(state().chosenFiles.size(), 4u);
    EXPECT_EQ(state().errorMessage, "Quorvel could not read that file. Try selecting it again.");

    picker_->setPickedFiles(std::nullopt);  // cancelled
    settle(controller_->pickFiles());
    EXPECT_EQ(state().chosenFiles.size(), 4u);
    EXPECT_TRUE(state().errorMessage);

    controller_->removeFile(0);
    ASSERT_EQ(state().chosenFiles.size(), 3u);
    EXPECT_EQ(state().chosenFiles[0].name, "b.txt");
}

TEST_F(ZipArchiveControllerTest, ChoosingAnArchiveInspectsItAtOnce) {
    chooseArchive("Report.zip", makeZip({{"a.txt", bytesOf("alpha")}, {"docs/b.txt", bytesOf("beta!")}}));

    EXPECT_EQ(state().archiveName, "Report.zip");
    ASSERT_TRUE(state().inspection);
    ASSERT_EQ(state().inspection->entries.size(), 2u);
    EXPECT_EQ(state().inspection->entries[1].path, "docs/b.txt");
    EXPECT_FALSE(state().busy);
    controller_->changeMode(ArchiveMode::unzip);
    EXPECT_EQ(state().summaryFileCount(), 2u);
    EXPECT_EQ(state().summaryTotalBytes(), 10u);
    const files::PickFilesRequest& request = picker_->pickRequests().back();
    EXPECT_EQ(request.dialogTitle, "~Choose a ZIP archive");
    EXPECT_EQ(request.type, files::FilePickerType::custom);
    EXPECT_EQ(request.allowedExtensions, std::vector<std::string>{"zip"});
    EXPECT_FALSE(request.allowMultiple);
}

TEST_F(ZipArchiveControllerTest, ExtractModeSummaryIsZeroWithoutAnInspection) {
    picker_->setPickedFiles(files::PickedFiles{picked("a.txt", bytesOf("alpha"))});
    settle(controller_->pickFiles());
    controller_->changeMode(ArchiveMode::unzip);
    EXPECT_EQ(state().summaryFileCount(), 0u);
    EXPECT_EQ(state().summaryTotalBytes(), 0u);
}

TEST_F(ZipArchiveControllerTest, RefusedArchivesShowTheServiceMessage) {
    chooseArchive("notes.zip", bytesOf("plain text, no zip"));
    EXPECT_EQ(state().errorMessage, "The selected file is not a valid ZIP.");
    EXPECT_FALSE(state().inspection);
    EXPECT_FALSE(state().busy);
    EXPECT_TRUE(logged_.empty());

    picker_->setPickedFiles(files::PickedFiles{picked("x.zip", std::nullopt)});
    settle(controller_->pickArchive());
    EXPECT_EQ(state().errorMessage, "Quorvel could not read that archive. Try selecting it again.");
    picker_->setPickedFiles(files::PickedFiles{});
    settle(controller_->pickArchive());
    EXPECT_EQ(state().errorMessage, "Quorvel could not read that archive. Try selecting it again.");
}

TEST_F(ZipArchiveControllerTest, EncryptedArchiveListsWithoutPasswordAndNeedsItToExtract) {
    chooseArchive("Secret.zip", makeZip({{"s.txt", bytesOf("hidden")}}, "right"));
    ASSERT_TRUE(state().inspection);
    EXPECT_EQ(state().inspection->entries.front().path, "s.txt");

    picker_->setChosenPath(folder_.path().string());
    settle(controller_->extractArchive());
    EXPECT_EQ(state().errorMessage, "The ZIP is damaged, unsupported, or requires a different password.");
    EXPECT_TRUE(picker_->directoryRequests().empty());

    controller_->setPasswordField("wrong");
    settle(controller_->inspectArchive());
    EXPECT_EQ(state().errorMessage, "The ZIP is damaged, unsupported, or requires a different password.");
    EXPECT_TRUE(state().inspection) << "the earlier inspection stays";

    controller_->setPasswordField("  right ");
    settle(controller_->extractArchive());
    EXPECT_FALSE(state().errorMessage);
    EXPECT_EQ(readText(folder_.path() / "Secret" / "s.txt"), "hidden");
}

TEST_F(ZipArchiveControllerTest, ExtractsIntoAFolderNamedAfterTheArchive) {
    chooseArchive("Report.ZIP", makeZip({{"a.txt", bytesOf("alpha")}, {"docs/b.txt", bytesOf("beta")}}));
    picker_->setChosenPath(folder_.path().string());

    const Future<void> extraction = controller_->extractArchive();
    EXPECT_TRUE(state().busy);
    settle(extraction);

    EXPECT_FALSE(state().busy);
    const std::filesystem::path created = folder_.path() / "Report";
    EXPECT_EQ(state().successMessage, "Extracted 2 files to " + created.string());
    EXPECT_EQ(readText(created / "docs" / "b.txt"), "beta");
    EXPECT_EQ(picker_->directoryRequests().front().dialogTitle, "~Choose extraction destination");
}

TEST_F(ZipArchiveControllerTest, AnUnnamedArchiveExtractsIntoTheDefaultFolder) {
    chooseArchive(std::nullopt, makeZip({{"a.txt", bytesOf("alpha")}}));
    EXPECT_FALSE(state().archiveName);
    picker_->setChosenPath(folder_.path().string());
    settle(controller_->extractArchive());
    EXPECT_EQ(readText(folder_.path() / "Quorvel extracted files" / "a.txt"), "alpha");
}

TEST_F(ZipArchiveControllerTest, ExtractingNeedsAnInspectedArchive) {
    settle(controller_->extractArchive());
    EXPECT_EQ(state().errorMessage, "Choose and inspect a valid ZIP before extracting it.");
    EXPECT_FALSE(state().busy);
}

TEST_F(ZipArchiveControllerTest, CreatesAndSavesTheZipUnderTheCleanedName) {
    picker_->setPickedFiles(files::PickedFiles{picked("a.txt", bytesOf("alpha")), picked("a.txt", bytesOf("two"))});
    settle(controller_->pickFiles());
    controller_->setNameField("   ");
    const std::filesystem::path target = folder_.path() / "saved.zip";
    picker_->setChosenPath(target.string());

    settle(controller_->createArchive());

    EXPECT_EQ(state().successMessage, "Saved to " + target.string());
    EXPECT_EQ(picker_->saveRequests().front().fileName, "Quorvel files.zip");
    EXPECT_EQ(picker_->saveRequests().front().dialogTitle, "~Save ZIP archive");
    const std::string saved = readText(target);
    const ZipInspection inspection = ZipArchiveService().inspect(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()));
    ASSERT_EQ(inspection.entries.size(), 2u);
    EXPECT_EQ(inspection.entries[1].path, "a (2).txt");
}

TEST_F(ZipArchiveControllerTest, CreatingNeedsFiles) {
    settle(controller_->createArchive());
    EXPECT_EQ(state().errorMessage, "Add at least one file before creating the ZIP.");
    EXPECT_TRUE(picker_->saveRequests().empty());
}

TEST_F(ZipArchiveControllerTest, ACancelledSaveEndsQuietly) {
    picker_->setPickedFiles(files::PickedFiles{picked("a.txt", bytesOf("alpha"))});
    settle(controller_->pickFiles());
    picker_->setChosenPath(std::nullopt);
    settle(controller_->createArchive());
    EXPECT_FALSE(state().errorMessage);
    EXPECT_FALSE(state().successMessage);
    EXPECT_FALSE(state().busy);
}

TEST_F(ZipArchiveControllerTest, OtherFailuresAreLoggedAndShownGenerically) {
    picker_->setPickedFiles(files::PickedFiles{picked("a.txt", bytesOf("alpha"))});
    settle(controller_->pickFiles());
    picker_->setChosenPath((folder_.path() / "missing" / "out.zip").string());

    settle(controller_->createArchive());

    EXPECT_EQ(state().errorMessage, "The archive operation could not be completed.");
    EXPECT_FALSE(state().successMessage);
    EXPECT_FALSE(state().busy);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_EQ(logged_.front().rfind("ZIP archive operation failed: ", 0), 0u) << logged_.front();
}

TEST_F(ZipArchiveControllerTest, AFailingDialogIsLoggedAndShownGenerically) {
    for (const auto behaviour : {files::FakeFilePicker::Behaviour::fail, files::FakeFilePicker::Behaviour::throwAtOnce}) {
        logged_.clear();
        picker_->setBehaviour(behaviour);
        settle(controller_->pickFiles());
        EXPECT_EQ(state().errorMessage, "The archive operation could not be completed.");
        EXPECT_EQ(logged_, std::vector<std::string>{"ZIP archive operation failed: file dialog failed"});
        EXPECT_FALSE(state().busy);
    }
}

TEST_F(ZipArchiveControllerTest, AClosedScreenStillSavesButIsNeverTouched) {
    chooseArchive("Report.zip", makeZip({{"a.txt", bytesOf("alpha")}}));
    picker_->setChosenPath(folder_.path().string());
    holdWork_ = true;
    const Future<void> extraction = controller_->extractArchive();
    scheduler_.runUntilIdle();
    ASSERT_EQ(heldWork_.size(), 1u);
    ASSERT_TRUE(state().busy);

    controller_->close();
    const int notifiedBefore = notified_;
    while (!heldWork_.empty()) {
        auto work = std::move(heldWork_.front());
        heldWork_.pop_front();
        work();
        scheduler_.runUntilIdle();
    }

    EXPECT_TRUE(extraction.isReady());
    EXPECT_EQ(picker_->directoryRequests().size(), 1u) << "the folder dialog still opens";
    EXPECT_EQ(readText(folder_.path() / "Report" / "a.txt"), "alpha");
    EXPECT_TRUE(state().busy) << "the closed screen's state stays as it was";
    EXPECT_FALSE(state().successMessage);
    EXPECT_EQ(notified_, notifiedBefore);
}

}  // namespace
}  // namespace quorvel::archive
