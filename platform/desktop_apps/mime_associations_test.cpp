#include "desktop_apps/mime_associations.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "desktop_apps/application_directory.h"

namespace quorvel::desktop_apps {
namespace {

namespace fs = std::filesystem;
using Ids = std::vector<std::string>;

// Builds a throwaway XDG tree: home config and data, one config dir, two data dirs.
class MimeAssociationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvel-desktop-apps-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        dirs_.configHome = root_ / "home/config";
        dirs_.configDirs = {root_ / "etc/xdg"};
        dirs_.dataHome = root_ / "home/data";
        dirs_.dataDirs = {root_ / "usr/local/share", root_ / "usr/share"};
        dirs_.currentDesktops = {"GNOME"};
        dirs_.executableDirs = {root_ / "bin"};
    }

    void TearDown() override {
        std::error_code error;
        fs::remove_all(root_, error);
    }

    fs::path userApps() const { return dirs_.dataHome / "applications"; }
    fs::path localApps() const { return dirs_.dataDirs[0] / "applications"; }
    fs::path systemApps() const { return dirs_.dataDirs[1] / "applications"; }

    static void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // An application named after its file that lists the given MIME types.
    static void app(const fs::path& dir, const std::string& file, const std::string& mimeTypes,
                    const std::string& extra = "") {
        const std::string name = fs::path(file).stem().string();
        write(dir / file, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name +
                              " %f\nMimeType=" + mimeTypes + "\n" + extra);
    }

    MimeAssociations load() const { return MimeAssociations::load(dirs_); }

    std::string defaultId(std::string_view mimeType) const {
        const auto app = load().defaultApplicationFor(mimeType);
        return app ? app->id : std::string("(none)");
    }

    Ids applicationIds(std::string_view mimeType) const {
        Ids ids;
        for (const auto& app : load().applicationsFor(mimeType)) {
            ids.push_back(app.id);
        }
        return ids;
    }

    fs::path root_;
    XdgDirectories dirs_;
};

TEST_F(MimeAssociationsTest, ListsCountInPrecedenceOrder) {
    const fs::path lists[] = {
        dirs_.configHome / "gnome-mimeapps.list",  dirs_.configHome / "mimeapps.list",
        dirs_.configDirs[0] / "gnome-mimeapps.list", dirs_.configDirs[0] / "mimeapps.list",
        userApps() / "gnome-mimeapps.list",          userApps() / "mimeapps.list",
        localApps() / "gnome-mimeapps.list",         localApps() / "mimeapps.list",
        systemApps() / "gnome-mimeapps.list",        systemApps() / "mimeapps.list",
    };
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        app(systemApps(), "app" + std::to_string(i) + ".desktop", "");
        write(lists[i], "[Default Applications]\ntext/plain=app" + std::to_string(i) + ".desktop\n");
    }
    // Not the current desktop: never read.
    app(systemApps(), "kdeapp.desktop", "");
    write(dirs_.configHome / "kde-mimeapps.list", "[Default Applications]\ntext/plain=kdeapp.desktop\n");

    for (std::size_t i = 0; i < std::size(lists); ++i) {
        SCOPED_TRACE(lists[i].string());
        EXPECT_EQ(defaultId("text/plain"), "app" + std::to_string(i) + ".desktop");
        fs::remove(lists[i]);
    }
    EXPECT_EQ(defaultId("text/plain"), "(none)");
}

TEST_F(MimeAssociationsTest, DefaultSkipsIdsThatCannotBeUsed) {
    app(systemApps(), "hidden.desktop", "", "Hidden=true\n");
    app(systemApps(), "notry.desktop", "", "TryExec=no-such-program\n");
    write(root_ / "plain-file", "not a program");
    app(systemApps(), "notexec.desktop", "", "TryExec=" + (root_ / "plain-file").string() + "\n");
    write(systemApps() / "badexec.desktop", "[Desktop Entry]\nType=Application\nName=B\nExec=b $HOME\n");
    write(systemApps() / "link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=https://example.org\n");
    write(systemApps() / "noexec.desktop", "[Desktop Entry]\nType=Application\nName=N\nDBusActivatable=true\n");
    write(systemApps() / "broken.desktop", "not a desktop file");
    app(systemApps(), "good.desktop", "");
    write(root_ / "bin/tool", "#!/bin/sh\n");
    fs::permissions(root_ / "bin/tool", fs::perms::owner_all);
    app(systemApps(), "tried.desktop", "", "TryExec=tool\n");
    write(dirs_.configHome / "mimeapps.list",
          "[Default Applications]\n"
          "text/plain=missing.desktop;hidden.desktop;notry.desktop;notexec.desktop;badexec.desktop;"
          "link.desktop;noexec.desktop;broken.desktop;good.desktop;\n"
          "text/html=tried.desktop;good.desktop\n");
    EXPECT_EQ(defaultId("text/plain"), "good.desktop");
    EXPECT_EQ(defaultId("text/html"), "tried.desktop");
}

TEST_F(MimeAssociationsTest, HiddenEntryDeletesTheIdForLowerFolders) {
    app(systemApps(), "viewer.desktop", "image/png;");
    app(systemApps(), "other.desktop", "image/png;");
    write(systemApps() / "mimeapps.list", "[Default Applications]\nimage/png=viewer.desktop\n");
    write(userApps() / "viewer.desktop", "[Desktop Entry]\nHidden=true\n");

    EXPECT_EQ(defaultId("image/png"), "other.desktop");
    EXPECT_EQ(applicationIds("image/png"), Ids{"other.desktop"});
    EXPECT_FALSE(load().application("viewer.desktop"));
    EXPECT_TRUE(load().application("other.desktop"));
}

TEST_F(MimeAssociationsTest, RemovedAssociationsHideEarlierDefaultsAndListings) {
    app(systemApps(), "a.desktop", "text/plain;");
    app(systemApps(), "b.desktop", "text/plain;");
    app(systemApps(), "c.desktop", "text/plain;");
    write(systemApps() / "mimeapps.list", "[Default Applications]\ntext/plain=a.desktop\n");
    write(dirs_.configHome / "mimeapps.list", "[Removed Associations]\ntext/plain=a.desktop;b.desktop;\n");
    // Desktop-specific lists only set defaults.
    write(dirs_.configHome / "gnome-mimeapps.list", "[Removed Associations]\ntext/plain=c.desktop;\n");

    EXPECT_EQ(defaultId("text/plain"), "c.desktop");
    EXPECT_EQ(applicationIds("text/plain"), Ids{"c.desktop"});
    EXPECT_EQ(applicationIds("text/html"), Ids{});
}

TEST_F(MimeAssociationsTest, DataFolderListsOnlyReachTheirFolderAndLater) {
    app(userApps(), "mine.desktop", "text/plain;");
    app(userApps(), "mineextra.desktop", "");
    app(systemApps(), "distro.desktop", "text/plain;");
    app(systemApps(), "distroextra.desktop", "");
    write(localApps() / "mimeapps.list",
          "[Removed Associations]\ntext/plain=mine.desktop;distro.desktop;\n"
          "[Added Associations]\ntext/plain=mineextra.desktop;distroextra.desktop;\n");

    EXPECT_EQ(applicationIds("text/plain"), (Ids{"distroextra.desktop", "mine.desktop"}));
}

TEST_F(MimeAssociationsTest, ApplicationsComeBestFirstWithoutDuplicates) {
    app(systemApps(), "lista.desktop", "text/plain;");
    app(systemApps(), "listb.desktop", "text/plain;", "NoDisplay=true\n");
    app(systemApps(), "gone.desktop", "text/plain;", "Hidden=true\n");
    app(systemApps(), "extra.desktop", "image/png;");
    app(userApps(), "userlist.desktop", "TEXT/PLAIN;");
    write(dirs_.configHome / "mimeapps.list",
          "[Default Applications]\ntext/plain=listb.desktop\n"
          "[Added Associations]\ntext/plain=extra.desktop;lista.desktop;gone.desktop;\n");
    // Added associations count only in files named mimeapps.list.
    write(dirs_.configHome / "gnome-mimeapps.list", "[Added Associations]\ntext/plain=nowhere.desktop;\n");

    const auto apps = load().applicationsFor("Text/Plain");
    Ids ids;
    for (const auto& found : apps) {
        ids.push_back(found.id);
    }
    EXPECT_EQ(ids, (Ids{"listb.desktop", "extra.desktop", "lista.desktop", "userlist.desktop"}));
    ASSERT_FALSE(apps.empty());
    EXPECT_TRUE(apps.front().noDisplay) << "NoDisplay only hides from menus";
}

TEST_F(MimeAssociationsTest, WithoutListsTheFirstInstalledApplicationIsDefault) {
    app(systemApps(), "beta.desktop", "text/plain;");
    app(systemApps(), "alpha.desktop", "text/plain;");
    app(userApps(), "zed.desktop", "text/plain;");
    EXPECT_EQ(defaultId("text/plain"), "zed.desktop") << "folder order first, then ids";
    EXPECT_EQ(applicationIds("text/plain"), (Ids{"zed.desktop", "alpha.desktop", "beta.desktop"}));

    write(dirs_.configDirs[0] / "mimeapps.list", "[Added Associations]\ntext/plain=beta.desktop;\n");
    EXPECT_EQ(defaultId("text/plain"), "beta.desktop");
    EXPECT_EQ(defaultId("image/png"), "(none)");
}

TEST_F(MimeAssociationsTest, SubfolderFilesGetDashedIds) {
    app(systemApps() / "kde", "editor.desktop", "text/plain;");
    app(userApps() / "kde", "editor.desktop", "", "Hidden=true\n");  // same id: deletes the one below
    app(localApps() / "vendor/sub", "tool.desktop", "");
    write(dirs_.configHome / "mimeapps.list", "[Default Applications]\ntext/x-c=vendor-sub-tool.desktop\n");

    const auto tool = load().defaultApplicationFor("text/x-c");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->id, "vendor-sub-tool.desktop");
    EXPECT_EQ(tool->path, localApps() / "vendor/sub/tool.desktop");
    EXPECT_EQ(defaultId("text/plain"), "(none)");
}

TEST_F(MimeAssociationsTest, ResultsCarryLocalizedNameAndCommand) {
    write(systemApps() / "viewer.desktop",
          "[Desktop Entry]\nType=Application\nName=Viewer\nName[de]=Betrachter\nIcon=viewer\n"
          "Exec=viewer --from %k %U\nTerminal=true\nPath=/srv\nMimeType=image/png;\n");
    const auto viewer = load().defaultApplicationFor("image/png", "de_DE");
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->name, "Betrachter");
    EXPECT_EQ(viewer->icon, "viewer");
    EXPECT_EQ(viewer->workingDirectory, "/srv");
    EXPECT_TRUE(viewer->terminal);
    EXPECT_EQ(load().defaultApplicationFor("image/png")->name, "Viewer");

    const auto argv = commandFor(*viewer, "/tmp/a b.png");
    ASSERT_TRUE(argv);
    EXPECT_EQ(*argv, (std::vector<std::string>{"viewer", "--from", (systemApps() / "viewer.desktop").string(),
                                               "file:///tmp/a%20b.png"}));
}

TEST_F(MimeAssociationsTest, ListsDesktopFilesOfAFolder) {
    write(systemApps() / "b.desktop", "");
    write(systemApps() / "a/b.desktop", "");  // clashes with a-b.desktop below
    write(systemApps() / "a-b.desktop", "");
    write(systemApps() / "x/y/z.desktop", "");
    write(systemApps() / "readme.txt", "");
    write(systemApps() / "mimeinfo.cache", "");
    fs::create_directories(systemApps() / "folder.desktop");

    Ids ids;
    for (const auto& file : listDesktopFiles(systemApps())) {
        ids.push_back(file.id);
        if (file.id == "a-b.desktop") {
            EXPECT_EQ(file.path, systemApps() / "a-b.desktop");
        }
    }
    EXPECT_EQ(ids, (Ids{"a-b.desktop", "b.desktop", "x-y-z.desktop"}));
    EXPECT_TRUE(listDesktopFiles(root_ / "missing").empty());
    EXPECT_FALSE(desktopFileId(systemApps(), root_ / "elsewhere.desktop"));
}

}  // namespace
}  // namespace quorvel::desktop_apps
