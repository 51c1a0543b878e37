#include "core/file_saving/save_to_device.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"
#include "core/file_saving/save_errors.h"
#include "core/file_types/file_test_support.h"
#include "core/files/fake_file_picker.h"
#include "core/files/guarded_file_picker.h"

namespace quorvel::file_saving {
namespace {

namespace fs = std::filesystem;
using file_types::testing::bytesOf;
using file_types::testing::readText;
using file_types::testing::TempFolder;

struct SaveFixture : ::testing::Test {
    ManualScheduler scheduler;
    TempFolder folder;
    std::shared_ptr<files::FakeFilePicker> picker = std::make_shared<files::FakeFilePicker>(scheduler);
    AppLogBuffer ring;
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogger logger{ring, consoleLogger};
    startup_checks::LocalVersionKeeper keeper{logger};
    shell::DocumentFinishedSignal finished;
    std::vector<std::string> kept;

    SaveContext context() {
        return SaveContext{scheduler, picker, &keeper, &finished, &logger};
    }

    void SetUp() override {
        keeper.setHook([this](const std::string& path, startup_checks::LocalVersionReason reason) {
            kept.push_back(path + (reason == startup_checks::LocalVersionReason::replaced ? " replaced" : " other"));
            return makeReadyFuture(scheduler);
        });
    }
};

TEST_F(SaveFixture, SaveFileToDeviceCleansTheNameAndKeepsAReplacedFile) {
    const fs::path chosen = folder / "out.pdf";
    file_types::testing::writeFile(chosen, "old");
    picker->setChosenPath(chosen.string());
    auto saved = saveFileToDevice(context(), bytesOf("%PDF"), "  con:tract?.pdf ", "Save a copy");
    scheduler.runUntilIdle();
    ASSERT_TRUE(saved.hasValue());
    EXPECT_EQ(saved.value(), chosen);
    EXPECT_EQ(readText(chosen), "%PDF");
    EXPECT_EQ(kept, std::vector<std::string>{chosen.string() + " replaced"});
    ASSERT_EQ(picker->saveRequests().size(), 1U);
    const files::SaveFileRequest& request = picker->saveRequests()[0];
    EXPECT_EQ(request.fileName, "con_tract_.pdf");
    EXPECT_EQ(request.dialogTitle, "Save a copy");
    EXPECT_EQ(request.type, files::FilePickerType::any);
    EXPECT_FALSE(request.allowedExtensions.has_value());
}

TEST_F(SaveFixture, SaveFileToDeviceCancelledOrEmpty) {
    picker->setChosenPath(std::nullopt);
    auto cancelled = saveFileToDevice(context(), bytesOf("x"), "a.txt", "Save");
    scheduler.runUntilIdle();
    ASSERT_TRUE(cancelled.hasValue());
    EXPECT_FALSE(cancelled.value().has_value());

    auto empty = saveFileToDevice(context(), {}, "a.txt", "Save");
    scheduler.runUntilIdle();
    ASSERT_TRUE(empty.hasFailed());
    try {
        std::rethrow_exception(empty.exception());
    } catch (const InvalidSaveArgument& error) {
        EXPECT_EQ(error.name(), "bytes");
        EXPECT_EQ(error.message(), "Cannot save an empty file");
        EXPECT_EQ(error.value(), 0);
    }
    EXPECT_EQ(picker->saveRequests().size(), 1U) << "nothing is shown for empty bytes";
}

TEST_F(SaveFixture, SaveBytesToUserLocationSignalsEachSavedFile) {
    const fs::path chosen = folder / "export.csv";
    picker->setChosenPath(chosen.string());
    auto saved = saveBytesToUserLocation(context(), bytesOf("a,b\n"), "My: export.csv", "Export", {"csv"});
    scheduler.runUntilIdle();
    ASSERT_TRUE(saved.hasValue());
    EXPECT_EQ(saved.value(), "Saved to " + chosen.string());
    EXPECT_EQ(readText(chosen), "a,b\n");
    EXPECT_EQ(finished.count(), 1U);
    EXPECT_TRUE(kept.empty()) << "exports keep no local version";
    const files::SaveFileRequest& request = picker->saveRequests().at(0);
    EXPECT_EQ(request.fileName, "My: export.csv") << "the suggestion is passed as given";
    EXPECT_EQ(request.type, files::FilePickerType::custom);
    EXPECT_EQ(request.allowedExtensions, std::vector<std::string>{"csv"});
    EXPECT_FALSE(fs::exists(folder / "export.csv.quorvel-tmp"));

    picker->setChosenPath(std::nullopt);
    auto cancelled = saveBytesToUserLocation(context(), bytesOf("x"), "a.pdf", "Export");
    scheduler.runUntilIdle();
    ASSERT_TRUE(cancelled.hasValue());
    EXPECT_FALSE(cancelled.value().has_value());
    EXPECT_EQ(finished.count(), 1U);
    EXPECT_EQ(picker->saveRequests().at(1).allowedExtensions, std::vector<std::string>{"pdf"});

    auto empty = saveBytesToUserLocation(context(), {}, "a.pdf", "Export");
    scheduler.runUntilIdle();
    ASSERT_TRUE(empty.hasFailed());
    EXPECT_THROW(std::rethrow_exception(empty.exception()), SaveStateError);
    EXPECT_EQ(finished.count(), 1U);
}

TEST_F(SaveFixture, WriteErrorsReachTheCaller) {
    picker->setChosenPath(folder.path().string());  // a folder cannot be written as a file
    auto saved = saveBytesToUserLocation(context(), bytesOf("x"), "a.pdf", "Export");
    scheduler.runUntilIdle();
    ASSERT_TRUE(saved.hasFailed());
    EXPECT_THROW(std::rethrow_exception(saved.exception()), std::system_error);
    EXPECT_EQ(finished.count(), 0U);
}

TEST_F(SaveFixture, ADialogWithoutItsProgramAnswersLikeACancel) {
    picker->setBehaviour(files::FakeFilePicker::Behaviour::noDialogProgram);
    shell::FileDialogUnavailableSlot notice;
    int noticesShown = 0;
    notice.install([&noticesShown] { ++noticesShown; });
    auto guarded = std::make_shared<files::GuardedFilePicker>(scheduler, picker, notice, [](std::string_view) {});
    SaveContext viaGuard = context();
    viaGuard.picker = guarded;
    auto saved = saveFileToDevice(viaGuard, bytesOf("x"), "a.txt", "Save");
    scheduler.runUntilIdle();
    ASSERT_TRUE(saved.hasValue());
    EXPECT_FALSE(saved.value().has_value());
    EXPECT_EQ(noticesShown, 1);
}

}  // namespace
}  // namespace quorvel::file_saving
