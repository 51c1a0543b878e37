#include "trash/trash_mover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace quorvel::trash {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text = "data") {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Volumes by folder: the longest registered folder holding a path decides.
class FakeVolumeProbe final : public VolumeProbe {
public:
    void add(const std::string& top, std::uint64_t device, bool network = false) {
        volumes_[top] = Volume{device, top, network};
    }
    std::optional<Volume> volumeOf(const std::string& path) const override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return std::nullopt;
        }
        std::optional<Volume> best;
        for (const auto& [top, volume] : volumes_) {
            if ((path == top || path.rfind(top + "/", 0) == 0) &&
                (!best || top.size() > best->topDirectory.size())) {
                best = volume;
            }
        }
        return best;
    }

private:
    std::map<std::string, Volume> volumes_;
};

class TrashMoverTest : public ::testing::Test {
protected:
    TrashMoverTest() {
        std::string pattern = (fs::temp_directory_path() / "trash-XXXXXX").string();
        root_ = fs::path(::mkdtemp(pattern.data())).string();
        home_ = root_ + "/home/ann";
        volume_ = root_ + "/media/stick";
        fs::create_directories(home_);
        fs::create_directories(volume_);
        probe_->add(root_, 1);
        probe_->add(volume_, 2);
        probe_->add(root_ + "/net", 3, true);
    }
    ~TrashMoverTest() override {
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    TrashMover mover() const {
        TrashEnvironment environment;
        environment.home = home_ + "/";
        environment.dataHome = home_ + "/.local/share";
        environment.uid = ::getuid();
        environment.localNow = [] {
            std::tm local{};
            local.tm_year = 124;
            local.tm_mon = 2;
            local.tm_mday = 1;
            local.tm_hour = 12;
            return local;
        };
        return TrashMover(environment, probe_);
    }

    std::string homeTrash() const { return home_ + "/.local/share/Trash"; }
    std::string uid() const { return std::to_string(::getuid()); }

    std::string root_;
    std::string home_;
    std::string volume_;
    std::shared_ptr<FakeVolumeProbe> probe_ = std::make_shared<FakeVolumeProbe>();
};

TEST_F(TrashMoverTest, FileOnTheHomeFileSystemGoesToTheHomeTrash) {
    const std::string file = home_ + "/Documents/report 1.pdf";
    writeFile(file, "pdf");

    EXPECT_EQ(mover().trashOnePath(file), (TrashResult{true, ""}));

    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(homeTrash() + "/files/report 1.pdf"), "pdf");
    EXPECT_EQ(readFile(homeTrash() + "/info/report 1.pdf.trashinfo"),
              "[Trash Info]\nPath=" + home_ + "/Documents/report%201.pdf\nDeletionDate=2024-03-01T12:00:00\n");
    EXPECT_EQ(fs::status(homeTrash()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TrashMoverTest, FolderMovesWholeAndNamesDoNotCollide) {
    writeFile(home_ + "/old/inner/a.txt");
    writeFile(root_ + "/elsewhere/old/b.txt");
    // Left behind by another program without its .trashinfo.
    writeFile(homeTrash() + "/files/old.2", "stray");

    const TrashMover trash = mover();
    EXPECT_TRUE(trash.trashOnePath(home_ + "/old").trashed);
    EXPECT_TRUE(trash.trashOnePath(root_ + "/elsewhere/old").trashed);

    EXPECT_TRUE(fs::exists(homeTrash() + "/files/old/inner/a.txt"));
    EXPECT_TRUE(fs::exists(homeTrash() + "/files/old.3/b.txt"));
    EXPECT_EQ(readFile(homeTrash() + "/files/old.2"), "stray");
    EXPECT_FALSE(fs::exists(homeTrash() + "/info/old.2.trashinfo"));
    EXPECT_THAT(readFile(homeTrash() + "/info/old.3.trashinfo"),
                ::testing::HasSubstr("Path=" + root_ + "/elsewhere/old\n"));
}

TEST_F(TrashMoverTest, OtherFileSystemUsesItsOwnTrashWithRelativePaths) {
    writeFile(volume_ + "/photos/a.jpg");

    EXPECT_TRUE(mover().trashOnePath(volume_ + "/photos/a.jpg").trashed);

    const std::string trash = volume_ + "/.Trash-" + uid();
    EXPECT_TRUE(fs::exists(trash + "/files/a.jpg"));
    EXPECT_THAT(readFile(trash + "/info/a.jpg.trashinfo"), ::testing::HasSubstr("\nPath=photos/a.jpg\n"));
    EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(homeTrash()));
}

TEST_F(TrashMoverTest, StickySharedTrashIsUsedAndAPlainOneIgnored) {
    writeFile(volume_ + "/a.txt");
    fs::create_directories(volume_ + "/.Trash");
    fs::permissions(volume_ + "/.Trash", fs::perms::all);
    EXPECT_TRUE(mover().trashOnePath(volume_ + "/a.txt").trashed);
    EXPECT_FALSE(fs::exists(volume_ + "/.Trash/" + uid()));

    fs::permissions(volume_ + "/.Trash", fs::perms::all | fs::perms::sticky_bit);
    writeFile(volume_ + "/b.txt");
    EXPECT_TRUE(mover().trashOnePath(volume_ + "/b.txt").trashed);
    EXPECT_TRUE(fs::exists(volume_ + "/.Trash/" + uid() + "/files/b.txt"));
    EXPECT_TRUE(fs::exists(volume_ + "/.Trash-" + uid() + "/files/a.txt"));
}

TEST_F(TrashMoverTest, RefusalsLeaveThePathWhereItIs) {
    writeFile(root_ + "/net/share/x.txt");
    writeFile(volume_ + "/y.txt");
    fs::create_directories(root_ + "/media/other");
    probe_->add(root_ + "/media/other", 4);
    // A trash folder that is a link to somewhere else is not the user's trash.
    fs::create_directories(root_ + "/media/other/z");
    fs::create_directory_symlink(root_, root_ + "/media/other/.Trash-" + uid());
    fs::create_directories(root_ + "/alias-target");
    fs::create_directory_symlink(root_ + "/home", root_ + "/alias");

    struct Row {
        const char* name;
        std::string path;
        std::string code;
    };
    const Row rows[] = {
        {"network file system", root_ + "/net/share/x.txt", "no_trash"},
        {"trash folder is a link", root_ + "/media/other/z", "no_trash"},
        {"mount point itself", volume_, "refused"},
        {"missing", home_ + "/gone.txt", "not_found"},
        {"home folder", home_, "invalid_path"},
        {"folder above the home folder", root_ + "/home", "invalid_path"},
        {"home folder through a link", root_ + "/alias/ann", "invalid_path"},
        {"relative", "tmp/x", "invalid_path"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool existed = fs::exists(fs::symlink_status(row.path));
        EXPECT_EQ(mover().trashOnePath(row.path), (TrashResult{false, row.code}));
        EXPECT_EQ(mover().checkTrashable(row.path), row.code);
        EXPECT_EQ(fs::exists(fs::symlink_status(row.path)), existed);
    }
    EXPECT_FALSE(fs::exists(volume_ + "/.Trash-" + uid()));
}

TEST_F(TrashMoverTest, LinkToTheHomeFolderMovesOnlyTheLink) {
    fs::create_directory_symlink(home_, root_ + "/shortcut");

    EXPECT_TRUE(mover().trashOnePath(root_ + "/shortcut").trashed);

    EXPECT_TRUE(fs::is_symlink(homeTrash() + "/files/shortcut"));
    EXPECT_TRUE(fs::is_directory(home_));
}

TEST_F(TrashMoverTest, MoveRefusedByPermissionsKeepsNoInfoBehind) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    writeFile(home_ + "/locked/file.txt");
    ASSERT_EQ(mover().checkTrashable(home_ + "/locked/file.txt"), "");
    fs::permissions(home_ + "/locked", fs::perms::owner_read | fs::perms::owner_exec);

    EXPECT_EQ(mover().trashOnePath(home_ + "/locked/file.txt"), (TrashResult{false, "refused"}));

    fs::permissions(home_ + "/locked", fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(home_ + "/locked/file.txt"));
    EXPECT_TRUE(fs::is_empty(homeTrash() + "/info"));
}

TEST_F(TrashMoverTest, FailedMoveKeepsNoInfoBehind) {
    writeFile(homeTrash() + "/files/kept.txt");

    // The folder holding the trash cannot move into it.
    EXPECT_EQ(mover().trashOnePath(home_ + "/.local"), (TrashResult{false, "failed"}));

    EXPECT_TRUE(fs::exists(homeTrash() + "/files/kept.txt"));
    EXPECT_TRUE(fs::is_empty(homeTrash() + "/info"));
}

TEST_F(TrashMoverTest, SystemProbeFindsTheFileSystemOfARealPath) {
    writeFile(home_ + "/a.txt");
    const auto volume = SystemVolumeProbe().volumeOf(home_ + "/a.txt");
    ASSERT_TRUE(volume.has_value());
    EXPECT_EQ(volume->topDirectory.front(), '/');
    EXPECT_EQ(fs::path(home_).string().rfind(volume->topDirectory, 0), 0u);
    EXPECT_FALSE(SystemVolumeProbe().volumeOf(home_ + "/missing").has_value());
    EXPECT_EQ(SystemVolumeProbe().volumeOf("/")->topDirectory, "/");
}

}  // namespace
}  // namespace quorvel::trash
