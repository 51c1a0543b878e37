#include "core/failures/system_programs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quorvel {
namespace {

const std::vector<std::string> kFallback(kFallbackProgramDirectories.begin(), kFallbackProgramDirectories.end());

TEST(SystemProgramDirectoriesTest, OnlyAbsolutePlainPathEntriesAreSearched) {
    struct Row {
        const char* name;
        EnvironmentMap environment;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows{
        {"plain PATH", {{"PATH", "/opt/tools/bin:/usr/bin"}}, {"/opt/tools/bin", "/usr/bin"}},
        {"relative and empty entries dropped", {{"PATH", "bin::./x:/usr/bin:"}}, {"/usr/bin"}},
        {"parent segments dropped", {{"PATH", "/usr/../tmp:/home/a/..:/usr/bin"}}, {"/usr/bin"}},
        {"dots inside names kept", {{"PATH", "/opt/a..b/bin"}}, {"/opt/a..b/bin"}},
        {"control characters dropped", {{"PATH", std::string("/usr/\nbin:/bin")}}, {"/bin"}},
        {"nothing acceptable falls back", {{"PATH", "bin:../x"}}, kFallback},
        {"empty PATH falls back", {{"PATH", ""}}, kFallback},
        {"no PATH falls back", {}, kFallback},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(systemProgramDirectories(row.environment), row.expected) << row.name;
    }
}

TEST(SystemProgramTest, FirstDirectoryHoldingTheProgramWins) {
    const std::set<std::string> executables{"/opt/b/convert", "/usr/bin/convert", "/usr/bin/zenity"};
    const ExecutableCheck check = [&](const std::string& path) { return executables.count(path) > 0; };
    const EnvironmentMap environment{{"PATH", "/opt/a:/opt/b/:/usr/bin"}};

    EXPECT_EQ(systemProgram("convert", environment, check), "/opt/b/convert");
    EXPECT_EQ(systemProgram("zenity", environment, check), "/usr/bin/zenity");
    EXPECT_EQ(systemProgram("kdialog", environment, check), std::nullopt);
}

TEST(SystemProgramTest, OnlyPlainNamesAreLookedUp) {
    std::vector<std::string> asked;
    const ExecutableCheck check = [&](const std::string& path) {
        asked.push_back(path);
        return true;
    };
    const EnvironmentMap environment{{"PATH", "/usr/bin"}};
    for (const char* name : {"", ".", "..", "../sh", "/bin/sh", "sub/tool"}) {
        EXPECT_EQ(systemProgram(name, environment, check), std::nullopt) << name;
    }
    EXPECT_TRUE(asked.empty());
}

TEST(SystemProgramTest, FindsARealProgramOnTheProcessPath) {
    // Every Debian system has a shell at the fixed path; its folder is on any sane PATH.
    const std::optional<std::string> found = systemProgram("sh", EnvironmentMap{{"PATH", "/nonexistent:/bin"}});
    EXPECT_EQ(found, kSystemShellPath);
}

}  // namespace
}  // namespace quorvel
