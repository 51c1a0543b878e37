#include "single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace quorvel::runner {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quorvel-runner-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(SingleInstance, RuntimeFolderIsCreatedUserOnly) {
    TempDir temp;
    const auto folder = temp.path() / "quorvel";
    const auto result = prepareRuntimeFolder(folder);
    ASSERT_TRUE(result.folder) << result.error;
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SingleInstance, RuntimeFolderRefusesUnsafeFolders) {
    TempDir temp;
    const auto open = temp.path() / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    EXPECT_FALSE(prepareRuntimeFolder(open).folder);

    const auto target = temp.path() / "target";
    fs::create_directory(target);
    fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
    const auto link = temp.path() / "link";
    fs::create_directory_symlink(target, link);
    EXPECT_FALSE(prepareRuntimeFolder(link).folder);

    const auto file = temp.path() / "file";
    { std::ofstream(file.string()) << "x"; }
    EXPECT_FALSE(prepareRuntimeFolder(file).folder);
}

TEST(SingleInstance, LockIsExclusiveAndFreedWithItsHolder) {
    TempDir temp;
    const auto paths = instancePaths(temp.path());
    auto first = std::make_unique<InstanceLock>(paths.lockFile);
    EXPECT_EQ(first->state(), InstanceLock::State::acquired);
    {
        InstanceLock second(paths.lockFile);
        EXPECT_EQ(second.state(), InstanceLock::State::heldElsewhere);
    }
    first.reset();
    // A lock file left behind by an ended holder does not block the next start.
    InstanceLock third(paths.lockFile);
    EXPECT_EQ(third.state(), InstanceLock::State::acquired);
}

TEST(SingleInstance, NoRunningInstanceMeansNoForwarding) {
    TempDir temp;
    const auto paths = instancePaths(temp.path());
    EXPECT_FALSE(forwardArgumentsToRunningInstance(paths.socketFile, {"/a.pdf"}));
    // A stale socket file with nobody listening behaves the same.
    { std::ofstream(paths.socketFile.string()) << ""; }
    EXPECT_FALSE(forwardArgumentsToRunningInstance(paths.socketFile, {"/a.pdf"}));
}

TEST(SingleInstance, FramesOfASecondStart) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<ForwardFrame> frames;
    };
    const Row rows[] = {
        {"no arguments: activation only", {}, {{kActivateTag, ""}}},
        {"files then activation",
         {"/a.pdf", "-x", "file:///b.pdf"},
         {{kFileListTag, "/a.pdf\nfile:///b.pdf"}, {kActivateTag, ""}}},
        {"only the first share link, nothing else",
         {"/a.pdf", "quorvel://drive-share?h=1", "/b.pdf", "quorvel://drive-share?h=2", "/c.pdf"},
         {{kDriveShareLinkTag, "quorvel://drive-share?h=1"}}},
        {"our deep link rides on the activation",
         {"quorvel://drive/agent?org=1", "https://example.com"},
         {{kActivateTag, "quorvel://drive/agent?org=1"}}},
        {"an over-long share link is neither file nor link",
         {"quorvel://drive-share?h=" + std::string(600, 'a')},
         {{kActivateTag, "quorvel://drive-share?h=" + std::string(600, 'a')}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(framesForSecondStart(row.arguments), row.frames);
    }
}

}  // namespace
}  // namespace quorvel::runner
