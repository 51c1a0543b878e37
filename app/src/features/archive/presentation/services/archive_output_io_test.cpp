#include "features/archive/presentation/services/archive_output_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/async/manual_scheduler.h"
#include "core/files/fake_file_picker.h"
#include "features/archive/presentation/services/archive_test_folder.h"

namespace quorvel::archive {
namespace {

using testing::bytesOf;
using testing::readText;
using testing::TestFolder;

class ArchiveOutputIoTest : public ::testing::Test {
protected:
    ArchiveOutputContext context() {
        return {&scheduler_, picker_, [](std::function<void()> work) { work(); }};
    }

    template <class T>
    T await(const Future<T>& future) {
        scheduler_.runUntilIdle();
        EXPECT_TRUE(future.isReady());
        return future.value();
    }

    ManualScheduler scheduler_;
    std::shared_ptr<files::FakeFilePicker> picker_ = std::make_shared<files::FakeFilePicker>(scheduler_);
    TestFolder folder_;
};

TEST_F(ArchiveOutputIoTest, SavesAZipWhereChosenReplacingAnyFile) {
    const std::filesystem::path target = folder_.path() / "out.zip";
    std::ofstream(target) << "old and longer content";
    picker_->setChosenPath(target.string());

    const auto text = await(saveZipOutput(context(), std::make_shared<const std::vector<std::uint8_t>>(bytesOf("PK")),
                                          "Quorvel files.zip", "Save ZIP archive"));

    EXPECT_EQ(text, "Saved to " + target.string());
    EXPECT_EQ(readText(target), "PK");
    ASSERT_EQ(picker_->saveRequests().size(), 1u);
    const files::SaveFileRequest& request = picker_->saveRequests().front();
    EXPECT_EQ(request.fileName, "Quorvel files.zip");
    EXPECT_EQ(request.dialogTitle, "Save ZIP archive");
    EXPECT_EQ(request.type, files::FilePickerType::custom);
    EXPECT_EQ(request.allowedExtensions, std::vector<std::string>{"zip"});
}

TEST_F(ArchiveOutputIoTest, ACancelledOrMissingDialogWritesNothing) {
    picker_->setChosenPath(std::nullopt);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(bytesOf("PK"));
    EXPECT_EQ(await(saveZipOutput(context(), bytes, "a.zip", "t")), std::nullopt);

    auto files = std::make_shared<const std::vector<ExtractedZipFile>>(
        std::vector<ExtractedZipFile>{{"a.txt", bytesOf("a")}});
    EXPECT_EQ(await(saveExtractedOutput(context(), files, "Report", "t")), std::nullopt);

    ArchiveOutputContext noDialogs = context();
    noDialogs.picker = nullptr;
    EXPECT_EQ(await(saveZipOutput(noDialogs, bytes, "a.zip", "t")), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(ArchiveOutputIoTest, ExtractsIntoTheFirstFreeNumberedFolder) {
    std::filesystem::create_directory(folder_.path() / "Report");
    std::filesystem::create_directory(folder_.path() / "Report (2)");
    picker_->setChosenPath(folder_.path().string());
    auto files = std::make_shared<const std::vector<ExtractedZipFile>>(std::vector<ExtractedZipFile>{
        {"a.txt", bytesOf("alpha")}, {"docs/deep/b.txt", bytesOf("beta")}});

    const auto text = await(saveExtractedOutput(context(), files, "Report", "Choose extraction destination"));

    const std::filesystem::path created = folder_.path() / "Report (3)";
    EXPECT_EQ(text, "Extracted 2 files to " + created.string());
    EXPECT_EQ(readText(created / "a.txt"), "alpha");
    EXPECT_EQ(readText(created / "docs" / "deep" / "b.txt"), "beta");
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path() / "Report"));
    ASSERT_EQ(picker_->directoryRequests().size(), 1u);
    EXPECT_EQ(picker_->directoryRequests().front().dialogTitle, "Choose extraction destination");
}

TEST_F(ArchiveOutputIoTest, OneFileIsCountedInTheSingular) {
    picker_->setChosenPath((folder_.path() / "missing" / "parent").string());
    auto files = std::make_shared<const std::vector<ExtractedZipFile>>(
        std::vector<ExtractedZipFile>{{"only.txt", bytesOf("1")}});

    const auto text = await(saveExtractedOutput(context(), files, "Only", "t"));

    const std::filesystem::path created = folder_.path() / "missing" / "parent" / "Only";
    EXPECT_EQ(text, "Extracted 1 file to " + created.string());
    EXPECT_EQ(readText(created / "only.txt"), "1");
}

TEST_F(ArchiveOutputIoTest, WriteFailuresFailTheSave) {
    picker_->setChosenPath((folder_.path() / "no-such-folder" / "out.zip").string());
    const Future<std::optional<std::string>> saved =
        saveZipOutput(context(), std::make_shared<const std::vector<std::uint8_t>>(bytesOf("PK")), "a.zip", "t");
    scheduler_.runUntilIdle();
    ASSERT_TRUE(saved.hasFailed());
    EXPECT_THROW(std::rethrow_exception(saved.exception()), std::filesystem::filesystem_error);
}

TEST(CreateUniqueDirectoryTest, RefusesANameTakenByAFile) {
    TestFolder folder;
    std::ofstream(folder.path() / "Report") << "a file";
    EXPECT_THROW(createUniqueDirectory(folder.path(), "Report"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace quorvel::archive
