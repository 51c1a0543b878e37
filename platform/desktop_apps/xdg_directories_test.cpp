#include "desktop_apps/xdg_directories.h"

#include <map>

#include <gtest/gtest.h>

namespace quorvel::desktop_apps {
namespace {

using Paths = std::vector<std::filesystem::path>;

XdgDirectories fromMap(const std::map<std::string, std::string>& env) {
    return XdgDirectories::fromEnvironment([&env](const char* name) -> std::optional<std::string> {
        const auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
}

TEST(XdgDirectories, DefaultsWhenUnset) {
    const auto dirs = fromMap({{"HOME", "/home/u"}});
    EXPECT_EQ(dirs.configHome, "/home/u/.config");
    EXPECT_EQ(dirs.configDirs, Paths{"/etc/xdg"});
    EXPECT_EQ(dirs.dataHome, "/home/u/.local/share");
    EXPECT_EQ(dirs.dataDirs, (Paths{"/usr/local/share/", "/usr/share/"}));
    EXPECT_TRUE(dirs.currentDesktops.empty());
    EXPECT_TRUE(dirs.executableDirs.empty());
    EXPECT_EQ(dirs.applicationDirs(),
              (Paths{"/home/u/.local/share/applications", "/usr/local/share/applications",
                     "/usr/share/applications"}));
}

TEST(XdgDirectories, ReadsVariablesAndIgnoresRelativePaths) {
    const auto dirs = fromMap({
        {"HOME", "/home/u"},
        {"XDG_CONFIG_HOME", "/cfg"},
        {"XDG_CONFIG_DIRS", "/etc/one:relative::/etc/two"},
        {"XDG_DATA_HOME", "relative/data"},
        {"XDG_DATA_DIRS", "rel:also/rel"},
        {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME:"},
        {"PATH", "/usr/bin:.:bin:/bin"},
    });
    EXPECT_EQ(dirs.configHome, "/cfg");
    EXPECT_EQ(dirs.configDirs, (Paths{"/etc/one", "/etc/two"}));
    EXPECT_EQ(dirs.dataHome, "/home/u/.local/share") << "a relative value is invalid";
    EXPECT_EQ(dirs.dataDirs, (Paths{"/usr/local/share/", "/usr/share/"})) << "nothing usable left";
    EXPECT_EQ(dirs.currentDesktops, (std::vector<std::string>{"ubuntu", "GNOME"}));
    EXPECT_EQ(dirs.executableDirs, (Paths{"/usr/bin", "/bin"})) << "never search the working folder";
}

TEST(XdgDirectories, EmptyValuesAndMissingHome) {
    const auto dirs = fromMap({{"XDG_CONFIG_HOME", ""}, {"XDG_CONFIG_DIRS", ""}, {"HOME", "not/absolute"}});
    EXPECT_TRUE(dirs.configHome.empty());
    EXPECT_TRUE(dirs.dataHome.empty());
    EXPECT_EQ(dirs.configDirs, Paths{"/etc/xdg"});
    EXPECT_EQ(dirs.applicationDirs(), (Paths{"/usr/local/share/applications", "/usr/share/applications"}));
}

}  // namespace
}  // namespace quorvel::desktop_apps
