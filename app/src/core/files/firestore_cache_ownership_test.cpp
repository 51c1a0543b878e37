#include "core/files/firestore_cache_ownership.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/async/manual_scheduler.h"
#include "core/files/firestore_settings.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::files {
namespace {

namespace fs = std::filesystem;

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// Holds an exclusive lock on a file through an open file description of its own, as a second
// copy of the application in this process would.
class HeldLock {
public:
    explicit HeldLock(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd_ < 0 || ::fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
            throw std::runtime_error("could not lock " + file.string());
        }
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

// A child process holding a classic POSIX record lock on a file until destroyed.
class ChildHoldingLock {
public:
    explicit ChildHoldingLock(const fs::path& file) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(file.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char status = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &status, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char status = 'n';
        const bool told = ::read(ready[0], &status, 1) == 1;
        ::close(ready[0]);
        if (!told || status != 'y') {
            throw std::runtime_error("the child could not lock " + file.string());
        }
    }
    ~ChildHoldingLock() {
        ::close(release_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    ChildHoldingLock(const ChildHoldingLock&) = delete;
    ChildHoldingLock& operator=(const ChildHoldingLock&) = delete;

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

class FirestoreCacheOwnershipTest : public ::testing::Test {
protected:
    FirestoreCacheOwnershipTest()
        : root_(fs::temp_directory_path() /
                ("quorvel-cache-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device()()))),
          support_(root_ / "share" / "quorvel") {
        fs::create_directories(support_);
    }
    ~FirestoreCacheOwnershipTest() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path addFile(const fs::path& path, const std::string& content = "") {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << content;
        return path;
    }

    bool check() {
        FirestoreCacheEnvironment environment{[this] { return support_; }, &logger_};
        return checkFirestoreCacheOwnership(environment);
    }

    std::vector<std::string> logged() const { return ring_.recent(); }

    fs::path root_;
    fs::path support_;
    FakeWallClock clock_{WallClock::TimePoint{}};
    AppLogBuffer ring_{clock_};
    std::ostringstream consoleText_;
    ConsoleLogger console_{consoleText_};
    AppLogger logger_{ring_, console_};
};

TEST_F(FirestoreCacheOwnershipTest, NoCacheFolderMeansThisCopyMayOwnIt) {
    addFile(support_ / "other" / "LOCK");
    EXPECT_TRUE(check());
    EXPECT_THAT(logged(), IsEmpty());
}

TEST_F(FirestoreCacheOwnershipTest, ALockHeldByAnotherDescriptionTurnsTheCacheOffWithTheWarning) {
    const fs::path lock = addFile(support_ / "firestore" / "[DEFAULT]" / "quorvel-app" / "main" / "LOCK");
    const HeldLock held(lock);
    EXPECT_FALSE(check());
    EXPECT_THAT(logged(), ElementsAre(EndsWith(" W Another copy of Quorvel already holds the offline store (" +
                                               lock.string() +
                                               "). This window will run online-only rather than abort inside "
                                               "Firestore.")));
}

TEST_F(FirestoreCacheOwnershipTest, ALockHeldByAnotherProcessTurnsTheCacheOff) {
    const fs::path lock = addFile(support_ / "firestore" / "db" / "LOCK");
    const ChildHoldingLock child(lock);
    EXPECT_FALSE(check());
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(FirestoreCacheOwnershipTest, TheParentFoldersCacheIsCheckedToo) {
    const fs::path lock = addFile(support_.parent_path() / "firestore" / "db" / "LOCK");
    const HeldLock held(lock);
    EXPECT_FALSE(check());
    EXPECT_THAT(logged(), ElementsAre(testing::HasSubstr("(" + lock.string() + ")")));
}

TEST_F(FirestoreCacheOwnershipTest, OnlyRegularFilesNamedExactlyLockAreProbed) {
    const fs::path folder = support_ / "firestore" / "db";
    const HeldLock lower(addFile(folder / "lock"));
    const HeldLock longer(addFile(folder / "LOCK.old"));
    const HeldLock prefixed(addFile(folder / "LOCKFILE"));
    const fs::path target = addFile(root_ / "elsewhere" / "LOCK");
    const HeldLock linked(target);
    fs::create_symlink(target, folder / "LOCK");
    fs::create_directories(folder / "sub" / "LOCK");
    EXPECT_TRUE(check());
    EXPECT_THAT(logged(), IsEmpty());
}

TEST_F(FirestoreCacheOwnershipTest, AFreeLockIsLeftUnlockedAndUnchanged) {
    const fs::path lock = addFile(support_ / "firestore" / "db" / "LOCK", "leveldb");
    EXPECT_TRUE(check());
    EXPECT_NO_THROW(HeldLock{lock});
    std::ifstream in(lock);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "leveldb");
    EXPECT_THAT(logged(), IsEmpty());
}

TEST_F(FirestoreCacheOwnershipTest, ASupportFolderThatCannotBeFoundMeansThisCopyMayOwnIt) {
    FirestoreCacheEnvironment environment{[]() -> fs::path { throw std::runtime_error("no home"); }, &logger_};
    EXPECT_TRUE(checkFirestoreCacheOwnership(environment));
    ManualScheduler scheduler;
    const auto answer = canOwnFirestoreCache(scheduler, environment);
    scheduler.runUntilIdle();
    EXPECT_TRUE(answer.value());
}

TEST_F(FirestoreCacheOwnershipTest, ProbingAPathThatIsGoneFails) {
    EXPECT_FALSE(probeWithFileLock(support_ / "missing" / "LOCK"));
    EXPECT_FALSE(fs::exists(support_ / "missing"));
}

TEST(FirestoreSettingsTest, PersistenceAsGivenAndTheCacheUnlimited) {
    EXPECT_EQ(firestoreSettings(true), (FirestoreSettings{true, -1}));
    EXPECT_EQ(firestoreSettings(false), (FirestoreSettings{false, -1}));
}

}  // namespace
}  // namespace quorvel::files
