#include "secure_store/desktop_secure_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "secure_store/secure_store_error.h"
#include "secure_store/store_directory.h"
#include "secure_store/store_entries_file.h"
#include "secure_store/store_key_file.h"
#include "secure_store/test_temp_directory.h"

namespace quorvel::secure_store {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text, mode_t mode) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::string failureText(const Future<void>& future) {
    try {
        future.value();
    } catch (const SecureStoreError& error) {
        return error.what();
    }
    return "no SecureStoreError";
}

std::string readFailureText(const Future<std::optional<std::string>>& future) {
    try {
        static_cast<void>(future.value());
    } catch (const SecureStoreError& error) {
        return error.what();
    }
    return "no SecureStoreError";
}

class DesktopSecureStoreTest : public ::testing::Test {
protected:
    fs::path dir() const { return temp_.path() / "quorvel"; }
    fs::path keyFile() const { return dir() / std::string(StoreKeyFile::kFileName); }
    fs::path entriesFile() const { return dir() / std::string(kEntriesFileName); }

    ManualScheduler scheduler_;
    testing::TempDirectory temp_;
    DesktopSecureStore store_{scheduler_, dir()};
};

TEST_F(DesktopSecureStoreTest, FilesAreTheUsersOnlyAndHoldNoPlainValue) {
    store_.write("quorvel_doc_key_u1_text", "c2VjcmV0LXRleHQta2V5").value();

    EXPECT_EQ(modeOf(dir()), 0700u);
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    EXPECT_EQ(modeOf(entriesFile()), 0600u);
    EXPECT_EQ(fs::file_size(keyFile()), StoreKeyFile::kKeyBytes);
    const std::string stored = fileText(entriesFile());
    EXPECT_THAT(stored, HasSubstr("\"quorvel_doc_key_u1_text\""));
    EXPECT_THAT(stored, Not(HasSubstr("c2VjcmV0LXRleHQta2V5")));
    EXPECT_THAT(stored, Not(HasSubstr("secret-text-key")));
    // Only the key file and the entries file: no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 2);
}

TEST_F(DesktopSecureStoreTest, AnotherHandleOrALaterRunSeesTheSameStore) {
    DesktopSecureStore other(scheduler_, dir());
    store_.write("a", "one").value();
    EXPECT_EQ(other.read("a").value(), "one");
    other.write("b", "two").value();
    EXPECT_EQ(store_.read("b").value(), "two");
    other.remove("a").value();
    EXPECT_FALSE(store_.containsKey("a").value());
}

TEST_F(DesktopSecureStoreTest, ReadingAndTestingNeverCreateFiles) {
    EXPECT_EQ(store_.read("a").value(), std::nullopt);
    EXPECT_FALSE(store_.containsKey("a").value());
    store_.remove("a").value();
    EXPECT_FALSE(fs::exists(dir()));
}

TEST_F(DesktopSecureStoreTest, EachWriteSealsAfresh) {
    store_.write("a", "same").value();
    const std::string first = parseStoreEntries(fileText(entriesFile()))->at("a");
    store_.write("a", "same").value();
    const std::string second = parseStoreEntries(fileText(entriesFile()))->at("a");
    EXPECT_NE(first, second);
    EXPECT_EQ(store_.read("a").value(), "same");
}

TEST_F(DesktopSecureStoreTest, ARefusedKeyFileFailsEveryCallAndIsLeftAlone) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& keyFile);
    };
    const std::vector<Case> cases = {
        {"readable by others", [](const fs::path& key) { ASSERT_EQ(::chmod(key.c_str(), 0644), 0); }},
        {"readable by the group", [](const fs::path& key) { ASSERT_EQ(::chmod(key.c_str(), 0640), 0); }},
        {"writable by others", [](const fs::path& key) { ASSERT_EQ(::chmod(key.c_str(), 0602), 0); }},
        {"too short", [](const fs::path& key) { fs::resize_file(key, StoreKeyFile::kKeyBytes - 1); }},
        {"a symbolic link",
         [](const fs::path& key) {
             const fs::path real = key.parent_path().parent_path() / "elsewhere.key";
             fs::rename(key, real);
             fs::create_symlink(real, key);
         }},
        {"a folder",
         [](const fs::path& key) {
             fs::remove(key);
             fs::create_directory(key);
         }},
    };
    for (const auto& c : cases) {
        testing::TempDirectory temp;
        const fs::path folder = temp.path() / "quorvel";
        DesktopSecureStore store(scheduler_, folder);
        store.write("a", "value").value();
        const fs::path key = folder / std::string(StoreKeyFile::kFileName);
        c.spoil(key);
        const std::string entriesBefore = fileText(folder / std::string(kEntriesFileName));

        EXPECT_THAT(readFailureText(store.read("a")), HasSubstr("refused")) << c.name;
        EXPECT_THAT(failureText(store.write("b", "value")), HasSubstr("refused")) << c.name;
        EXPECT_EQ(fileText(folder / std::string(kEntriesFileName)), entriesBefore) << c.name;
        EXPECT_THAT(readFailureText(store.read("a")), Not(HasSubstr("value"))) << c.name;
    }
}

TEST_F(DesktopSecureStoreTest, AKeyFileOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "changing a file's owner needs root; skipped";
    }
    store_.write("a", "value").value();
    ASSERT_EQ(::chown(keyFile().c_str(), 65534, 65534), 0);
    EXPECT_THAT(readFailureText(store_.read("a")), HasSubstr("belongs to another user"));
}

TEST_F(DesktopSecureStoreTest, AnAlteredOrMovedValueDoesNotOpen) {
    store_.write("a", "alpha").value();
    store_.write("b", "beta").value();
    StoreEntries entries = *parseStoreEntries(fileText(entriesFile()));

    StoreEntries altered = entries;
    std::string& value = altered.at("a");
    value.back() = value.back() == '0' ? '1' : '0';
    writeFile(entriesFile(), serializeStoreEntries(altered), 0600);
    EXPECT_THAT(readFailureText(store_.read("a")), HasSubstr("did not pass its check"));
    EXPECT_EQ(store_.read("b").value(), "beta");

    StoreEntries swapped = entries;
    swapped.at("a") = entries.at("b");
    writeFile(entriesFile(), serializeStoreEntries(swapped), 0600);
    EXPECT_THAT(readFailureText(store_.read("a")), HasSubstr("did not pass its check"));
}

TEST_F(DesktopSecureStoreTest, ANewKeyFileCannotOpenOldEntries) {
    store_.write("a", "alpha").value();
    fs::remove(keyFile());
    store_.write("b", "beta").value();
    EXPECT_THAT(readFailureText(store_.read("a")), HasSubstr("did not pass its check"));
    EXPECT_EQ(store_.read("b").value(), "beta");
}

TEST_F(DesktopSecureStoreTest, AMissingKeyFileFailsAReadOfAStoredEntry) {
    store_.write("a", "alpha").value();
    fs::remove(keyFile());
    EXPECT_THAT(readFailureText(store_.read("a")), HasSubstr("missing"));
    EXPECT_TRUE(store_.containsKey("a").value());
}

TEST_F(DesktopSecureStoreTest, ADamagedOrExposedStoreFileIsRefusedAndKept) {
    store_.write("a", "alpha").value();
    writeFile(entriesFile(), "{\"version\":1,\"entries\":", 0600);
    EXPECT_THAT(readFailureText(store_.read("a")), HasSubstr("damaged"));
    EXPECT_THAT(failureText(store_.write("b", "beta")), HasSubstr("damaged"));
    EXPECT_THAT(failureText(store_.remove("a")), HasSubstr("damaged"));
    EXPECT_EQ(fileText(entriesFile()), "{\"version\":1,\"entries\":");

    writeFile(entriesFile(), serializeStoreEntries({}), 0644);
    EXPECT_THAT(readFailureText(store_.read("a")), HasSubstr("open to other users"));
}

TEST_F(DesktopSecureStoreTest, ConcurrentWritersLoseNothingAndShareOneKey) {
    // Two handles (as two processes would) start on an empty folder: both create the key file,
    // and both rewrite the one entries file.
    constexpr int kWritesEach = 40;
    auto writer = [this](const std::string& prefix, std::string& failure) {
        ManualScheduler scheduler;
        DesktopSecureStore store(scheduler, dir());
        try {
            for (int i = 0; i < kWritesEach; ++i) {
                store.write(prefix + std::to_string(i), "value " + std::to_string(i)).value();
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
    };
    std::string firstFailure;
    std::string secondFailure;
    std::thread first(writer, "first-", std::ref(firstFailure));
    std::thread second(writer, "second-", std::ref(secondFailure));
    first.join();
    second.join();
    EXPECT_EQ(firstFailure, "");
    EXPECT_EQ(secondFailure, "");
    for (const std::string prefix : {"first-", "second-"}) {
        for (int i = 0; i < kWritesEach; ++i) {
            EXPECT_EQ(store_.read(prefix + std::to_string(i)).value(), "value " + std::to_string(i)) << prefix << i;
        }
    }
}

TEST_F(DesktopSecureStoreTest, TemporaryFilesOfAnInterruptedWriteAreCleanedUp) {
    store_.write("a", "alpha").value();
    const fs::path stale = dir() / "secure_store.json.tmp-0123456789abcdef";
    writeFile(stale, "partial", 0600);
    store_.write("b", "beta").value();
    EXPECT_FALSE(fs::exists(stale));
}

TEST_F(DesktopSecureStoreTest, AFolderOthersMayWriteToIsRefused) {
    fs::create_directories(dir());
    ASSERT_EQ(::chmod(dir().c_str(), 0777), 0);
    EXPECT_THAT(failureText(store_.write("a", "alpha")), HasSubstr("writable by other users"));
    EXPECT_FALSE(fs::exists(keyFile()));
}

TEST_F(DesktopSecureStoreTest, ARelativeFolderIsRefused) {
    DesktopSecureStore relative(scheduler_, "relative/quorvel");
    EXPECT_THAT(failureText(relative.write("a", "alpha")), HasSubstr("absolute"));
}

TEST(DefaultSecureStoreDirectoryTest, FollowsTheXdgDataHome) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::optional<fs::path> expected;
    };
    const std::vector<Case> cases = {
        {"data home set", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}}, fs::path("/data/quorvel")},
        {"unset", {{"HOME", "/home/ann"}}, fs::path("/home/ann/.local/share/quorvel")},
        {"empty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, fs::path("/home/ann/.local/share/quorvel")},
        {"relative", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}}, fs::path("/home/ann/.local/share/quorvel")},
        {"no home", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto getenv = [&c](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            return found != c.environment.end() ? std::optional<std::string>(found->second) : std::nullopt;
        };
        EXPECT_EQ(defaultSecureStoreDirectory(getenv), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace quorvel::secure_store
