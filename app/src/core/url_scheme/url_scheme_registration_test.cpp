#include "core/url_scheme/url_scheme_registration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/async/manual_scheduler.h"
#include "desktop_apps/exec_command.h"
#include "desktop_apps/mime_associations.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class UrlSchemeRegistrationTest : public ::testing::Test {
protected:
    UrlSchemeRegistrationTest() {
        std::string pattern = (fs::temp_directory_path() / "url-scheme-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        dirs_.configHome = root_ / "config";
        dirs_.dataHome = root_ / "data";
        // An executable that TryExec-free lookups accept needs no real file.
    }
    ~UrlSchemeRegistrationTest() override { fs::remove_all(root_); }

    fs::path desktopFile() const { return dirs_.dataHome / "applications" / "quorvel-url-handler.desktop"; }
    fs::path mimeApps() const { return dirs_.configHome / "mimeapps.list"; }

    bool registerFor(const fs::path& executable) { return writeCurrentUserEntries(urlSchemeEntries(executable, dirs_)); }

    // The program and arguments a desktop would start for a quorvel link, as the lookups see it.
    std::vector<std::string> handlerCommand() const {
        const auto associations = desktop_apps::MimeAssociations::load(dirs_);
        const auto app = associations.defaultApplicationFor("x-scheme-handler/quorvel");
        if (!app) {
            return {};
        }
        EXPECT_EQ(app->id, "quorvel-url-handler.desktop");
        EXPECT_TRUE(app->noDisplay);
        return desktop_apps::expandExec(app->exec, "/link").value_or(std::vector<std::string>{});
    }

    fs::path root_;
    desktop_apps::XdgDirectories dirs_;
};

TEST_F(UrlSchemeRegistrationTest, FirstStartRegistersTheRunningExecutable) {
    EXPECT_TRUE(registerFor("/opt/quorvel/quorvel"));

    EXPECT_THAT(handlerCommand(), ElementsAre("/opt/quorvel/quorvel", "file:///link"));
    EXPECT_EQ(readFile(mimeApps()),
              "[Default Applications]\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\n");
    EXPECT_THAT(readFile(desktopFile()), ::testing::HasSubstr("MimeType=x-scheme-handler/quorvel;\n"));
}

TEST_F(UrlSchemeRegistrationTest, SecondStartFromTheSamePathWritesNothing) {
    ASSERT_TRUE(registerFor("/opt/quorvel/quorvel"));
    const auto desktopTime = fs::last_write_time(desktopFile());
    const auto mimeTime = fs::last_write_time(mimeApps());

    EXPECT_FALSE(registerFor("/opt/quorvel/quorvel"));
    EXPECT_EQ(fs::last_write_time(desktopFile()), desktopTime);
    EXPECT_EQ(fs::last_write_time(mimeApps()), mimeTime);
}

TEST_F(UrlSchemeRegistrationTest, MovedExecutableRewritesOnlyTheCommand) {
    ASSERT_TRUE(registerFor("/opt/quorvel/quorvel"));
    const std::string before = readFile(desktopFile());
    const std::string mimeBefore = readFile(mimeApps());

    EXPECT_TRUE(registerFor("/home/ann/Apps/quorvel"));

    EXPECT_THAT(handlerCommand(), ElementsAre("/home/ann/Apps/quorvel", "file:///link"));
    EXPECT_EQ(readFile(mimeApps()), mimeBefore);
    std::string expected = before;
    expected.replace(expected.find("/opt/quorvel/quorvel"), 20, "/home/ann/Apps/quorvel");
    EXPECT_EQ(readFile(desktopFile()), expected);
}

TEST_F(UrlSchemeRegistrationTest, PathsWithBlanksAndShellCharactersStayOneArgument) {
    const char* paths[] = {"/opt/My Apps/quorvel", "/opt/a\"b/$HOME/`x`/q", "/opt/back\\slash/q",
                           "/opt/line\nbreak/q"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        registerFor(path);
        EXPECT_THAT(handlerCommand(), ElementsAre(path, "file:///link"));
    }
}

TEST_F(UrlSchemeRegistrationTest, ExistingDefaultsAreKeptAndAnotherHandlerIsReplaced) {
    writeFile(mimeApps(),
              "[Default Applications]\ntext/html=firefox.desktop;\nx-scheme-handler/quorvel=old.desktop;\n\n"
              "[Added Associations]\ntext/plain=gedit.desktop;\n");

    EXPECT_TRUE(registerFor("/opt/quorvel/quorvel"));

    EXPECT_EQ(readFile(mimeApps()),
              "[Default Applications]\ntext/html=firefox.desktop;\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\n"
              "\n[Added Associations]\ntext/plain=gedit.desktop;\n");
}

TEST_F(UrlSchemeRegistrationTest, LinkedConfigurationIsWrittenThrough) {
    const fs::path dotfiles = root_ / "dotfiles" / "mimeapps.list";
    writeFile(dotfiles, "[Default Applications]\ntext/html=firefox.desktop;\n");
    fs::create_directories(dirs_.configHome);
    fs::create_symlink(dotfiles, mimeApps());

    EXPECT_TRUE(registerFor("/opt/quorvel/quorvel"));

    EXPECT_TRUE(fs::is_symlink(mimeApps()));
    EXPECT_THAT(readFile(dotfiles), ::testing::HasSubstr("x-scheme-handler/quorvel=quorvel-url-handler.desktop;"));
}

TEST_F(UrlSchemeRegistrationTest, FailureStopsAtTheFileThatCannotBeWritten) {
    fs::create_directories(mimeApps());

    EXPECT_THROW(registerFor("/opt/quorvel/quorvel"), std::runtime_error);

    EXPECT_TRUE(fs::exists(desktopFile()));
    EXPECT_TRUE(fs::is_directory(mimeApps()));
}

TEST_F(UrlSchemeRegistrationTest, UnstorablePathsAndUnknownFoldersAreRefused) {
    EXPECT_THROW(urlSchemeEntries("/opt/bell\a/q", dirs_), std::invalid_argument);
    EXPECT_THROW(urlSchemeEntries("/opt/\xff/q", dirs_), std::invalid_argument);
    EXPECT_THROW(urlSchemeEntries("/opt/100%/q", dirs_), std::invalid_argument);
    EXPECT_THROW(urlSchemeEntries("/opt/q", desktop_apps::XdgDirectories{}), std::invalid_argument);
}

TEST(EnsureUrlSchemeRegisteredTest, NeverFails) {
    ManualScheduler scheduler;
    // Keeps the real profile out of it: a relative HOME means no folders, so nothing is written.
    const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        ::unsetenv(name);
    }
    ::setenv("HOME", "relative", 1);

    Future<void> done = ensureUrlSchemeRegistered(scheduler);
    scheduler.runAll();

    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) {
            ::setenv(names[i], saved[i]->c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
    EXPECT_TRUE(done.hasValue());
    EXPECT_FALSE(runningExecutablePath().empty());
}

}  // namespace
}  // namespace quorvel
