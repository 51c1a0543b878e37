#include "core/file_saving/safe_file_write.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"
#include "core/file_types/file_test_support.h"

namespace quorvel::file_saving {
namespace {

namespace fs = std::filesystem;
using file_types::testing::bytesOf;
using file_types::testing::readText;
using file_types::testing::TempFolder;
using file_types::testing::writeFile;

struct SafeWriteFixture : ::testing::Test {
    TempFolder folder;
    AppLogBuffer ring;
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogger logger{ring, consoleLogger};

    void write(const fs::path& path, std::string_view text) { writeFileSafelyNow(path, bytesOf(text), logger); }
    bool siblingLeft(const fs::path& path) {
        std::error_code error;
        return fs::exists(fs::symlink_status(temporarySibling(path), error));
    }
};

// Lowers the file size limit for the scope, so that writes past `bytes` fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(SafeWriteFixture, WritesNewAndExistingFilesThroughTheSibling) {
    const fs::path path = folder / "report.docx";
    EXPECT_EQ(temporarySibling(path).filename(), "report.docx.quorvel-tmp");
    write(path, "first");
    EXPECT_EQ(readText(path), "first");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before {};
    ::stat(path.c_str(), &before);
    write(path, "second, longer");
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(readText(path), "second, longer");
    EXPECT_EQ(after.st_mode & 07777, 0640U) << "keeps the permission bits";
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by rename, not rewritten in place";
    EXPECT_FALSE(siblingLeft(path));
    write(path, "");
    EXPECT_EQ(readText(path), "");
}

TEST_F(SafeWriteFixture, ALinkKeepsPointingAtTheReplacedFile) {
    const fs::path target = folder / "real.txt";
    const fs::path link = folder / "link.txt";
    writeFile(target, "old");
    fs::create_symlink(target, link);
    write(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readText(target), "new");
    EXPECT_FALSE(siblingLeft(target));
    EXPECT_FALSE(siblingLeft(link));
}

TEST_F(SafeWriteFixture, FallsBackToWritingInPlaceWhenTheSiblingCannotBeMade) {
    const fs::path path = folder / "a.txt";
    writeFile(path, "old");
    // Something that is not ours blocks the sibling's name: it is left alone.
    fs::create_directories(temporarySibling(path) / "inside");
    write(path, "new");
    EXPECT_EQ(readText(path), "new");
    EXPECT_TRUE(fs::is_directory(temporarySibling(path) / "inside"));
    // A link planted under the sibling's name is not written through.
    const fs::path other = folder / "other.txt";
    writeFile(other, "untouched");
    const fs::path b = folder / "b.txt";
    fs::create_symlink(other, temporarySibling(b));
    write(b, "content");
    EXPECT_EQ(readText(b), "content");
    EXPECT_EQ(readText(other), "untouched");
    EXPECT_TRUE(ring.recent().empty());
}

TEST_F(SafeWriteFixture, ANameWithNoRoomForTheSuffixIsWrittenInPlace) {
    const fs::path path = folder / (std::string(250, 'n') + ".txt");  // the sibling's name is too long
    writeFile(path, "old");
    write(path, "new");
    EXPECT_EQ(readText(path), "new");
    EXPECT_FALSE(siblingLeft(path));
}

TEST_F(SafeWriteFixture, AFolderThatForbidsNewFilesStillTakesTheWrite) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root, which may create files in any folder";
    }
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    const fs::path path = locked / "file.txt";
    writeFile(path, "old");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    write(path, "new");
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(readText(path), "new");
    EXPECT_FALSE(siblingLeft(path));
}

TEST_F(SafeWriteFixture, ReportsTheInPlaceErrorWhenBothWaysFail) {
    const fs::path path = folder / "dir";
    fs::create_directory(path);
    EXPECT_THROW(write(path, "x"), std::system_error);
    EXPECT_FALSE(siblingLeft(path));
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(SafeWriteFixture, RestoresTheOldContentWhenTheInPlaceWriteFails) {
    const fs::path path = folder / "keep.txt";
    writeFile(path, "original");
    try {
        const FileSizeLimit limit(100);
        write(path, std::string(1000, 'x'));
        FAIL() << "the write should have failed";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::file_too_large);
    }
    EXPECT_EQ(readText(path), "original");
    EXPECT_FALSE(siblingLeft(path));
    const auto lines = ring.recent();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].ends_with(" E " + std::string(kRestoredLog) + path.string())) << lines[0];
}

TEST_F(SafeWriteFixture, SaysSoWhenTheOldContentCannotBeRestored) {
    const fs::path path = folder / "big.txt";
    writeFile(path, std::string(200, 'o'));
    {
        const FileSizeLimit limit(100);
        EXPECT_THROW(write(path, std::string(300, 'n')), std::system_error);
    }
    const auto lines = ring.recent();
    ASSERT_GE(lines.size(), 1U);
    EXPECT_NE(lines[0].find(std::string(kNotRestoredLog) + path.string()), std::string::npos) << lines[0];
}

TEST_F(SafeWriteFixture, KeepsAVersionFirstWhenAsked) {
    ManualScheduler scheduler;
    startup_checks::LocalVersionKeeper keeper(logger);
    const fs::path path = folder / "doc.md";
    writeFile(path, "before");
    std::vector<std::string> kept;
    keeper.setHook([&](const std::string& keptPath, startup_checks::LocalVersionReason reason) {
        kept.push_back(keptPath + " " + readText(keptPath) + " " +
                       std::to_string(static_cast<int>(reason)));
        return makeReadyFuture(scheduler);
    });
    const auto bytes = bytesOf("after");
    auto done = writeFileSafely(scheduler, path, bytes, startup_checks::LocalVersionReason::saved, keeper, logger);
    scheduler.runUntilIdle();
    ASSERT_TRUE(done.hasValue());
    EXPECT_EQ(kept, std::vector<std::string>{path.string() + " before 0"});
    EXPECT_EQ(readText(path), "after");

    auto plain = writeFileSafely(scheduler, path, bytesOf("again"), std::nullopt, keeper, logger);
    scheduler.runUntilIdle();
    EXPECT_TRUE(plain.hasValue());
    EXPECT_EQ(kept.size(), 1U);

    auto failing = writeFileSafely(scheduler, folder.path(), bytes, std::nullopt, keeper, logger);
    scheduler.runUntilIdle();
    EXPECT_TRUE(failing.hasFailed());
}

}  // namespace
}  // namespace quorvel::file_saving
