#include "core/file_types/upload_size_check.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"
#include "core/file_types/file_test_support.h"
#include "l10n/app_localizations.h"

namespace quorvel::file_types {
namespace {

constexpr std::uint64_t kMB = 1024 * 1024;

struct UploadSizeFixture : ::testing::Test {
    ManualScheduler scheduler;
    testing::TempFolder folder;
    const AppLocalizations& en = lookupAppLocalizations("en");
    std::vector<UploadTooLargeDialog> shown;
    std::unique_ptr<Promise<void>> open;  // the dialog on screen, until the test closes it
    std::vector<std::string> traces;

    ShowUploadTooLargeDialog showDialog = [this](const UploadTooLargeDialog& dialog) {
        shown.push_back(dialog);
        open = std::make_unique<Promise<void>>(scheduler);
        return open->future();
    };

    // A sparse file of `bytes`: nothing is written.
    std::string file(std::string_view name, std::uint64_t bytes) {
        const auto path = folder / name;
        testing::writeFile(path, "");
        std::filesystem::resize_file(path, bytes);
        return path.string();
    }
};

TEST_F(UploadSizeFixture, TheLimitIsPerFile) {
    struct Row {
        std::string label;
        std::vector<std::uint64_t> sizes;
        bool passes;
    };
    const Row rows[] = {
        {"two files of 200 MB", {200 * kMB, 200 * kMB}, true},
        {"one byte under", {kUploadSizeLimitBytes - 1}, true},
        {"exactly the limit", {kUploadSizeLimitBytes}, false},
        {"one large among small", {1, kUploadSizeLimitBytes + 5, 2}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < row.sizes.size(); ++i) {
            paths.push_back(file("f" + std::to_string(i), row.sizes[i]));
        }
        shown.clear();
        auto answer = checkUploadSizeOrPrompt(scheduler, en, showDialog, paths, [] { return true; });
        scheduler.runUntilIdle();
        if (row.passes) {
            ASSERT_TRUE(answer.hasValue());
            EXPECT_TRUE(answer.value());
            EXPECT_TRUE(shown.empty());
            continue;
        }
        EXPECT_FALSE(answer.isReady()) << "answers only once the dialog is closed";
        ASSERT_EQ(shown.size(), 1U);
        open->setValue();
        scheduler.runUntilIdle();
        ASSERT_TRUE(answer.hasValue());
        EXPECT_FALSE(answer.value());
    }
}

TEST_F(UploadSizeFixture, TheDialogNamesTheLimitAndTheLargestFile) {
    auto answer = checkUploadSizeOrPromptBytes(scheduler, en, showDialog, 600 * kMB, 300 * kMB);
    scheduler.runUntilIdle();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0], (UploadTooLargeDialog{"upload_file_too_large", "File too large",
                                              "Quorvel keeps files of up to 256 MB each, on every plan. This one is "
                                              "300.0 MB.",
                                              "OK"}));
    // Without a largest file the total counts; a dialog that fails still answers false.
    auto byTotal = checkUploadSizeOrPromptBytes(scheduler, en, showDialog, kUploadSizeLimitBytes);
    open->setException(std::runtime_error("no window"));
    scheduler.runUntilIdle();
    ASSERT_TRUE(byTotal.hasValue());
    EXPECT_FALSE(byTotal.value());
    EXPECT_EQ(uploadTooLargeDialog(lookupAppLocalizations("de"), 3 * kMB).title, "Datei zu groß");
}

TEST_F(UploadSizeFixture, MissingAndUnreadablePathsAreSkipped) {
    const std::vector<std::string> paths = {(folder / "gone").string(), folder.path().string(), file("ok", 10)};
    const UploadSizeTotals totals =
        measureUploadSize(paths, [this](std::string_view line) { traces.emplace_back(line); });
    EXPECT_EQ(totals, (UploadSizeTotals{10, 10}));
    ASSERT_EQ(traces.size(), 1U);  // the folder has no size; the missing path is silent
    EXPECT_TRUE(traces[0].starts_with(kUploadSizeNotMeasurableTrace));

    auto answer = checkUploadSizeOrPrompt(scheduler, en, showDialog, {(folder / "gone").string()}, [] { return true; });
    scheduler.runUntilIdle();
    EXPECT_TRUE(answer.value());
}

TEST_F(UploadSizeFixture, AnUnmountedViewGetsFalse) {
    auto answer = checkUploadSizeOrPrompt(scheduler, en, showDialog, {file("small", 1)}, [] { return false; });
    scheduler.runUntilIdle();
    ASSERT_TRUE(answer.hasValue());
    EXPECT_FALSE(answer.value());
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace quorvel::file_types
