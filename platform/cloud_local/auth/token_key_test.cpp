#include "cloud_local/auth/token_key.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud_local/core/test_folder.h"

namespace quorvel::cloud_local {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytesOf(const TokenKey& key) { return {key.bytes().begin(), key.bytes().end()}; }

TEST(TokenKeyTest, CreatesAUserOnlyKeyFileOnceAndReadsItBack) {
    const testing::TestFolder folder;
    const fs::path file = folder.path() / "auth.key";
    const TokenKey created = TokenKey::loadOrCreate(file);

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    EXPECT_EQ(info.st_size, static_cast<off_t>(TokenKey::kBytes));
    EXPECT_FALSE(std::all_of(created.bytes().begin(), created.bytes().end(), [](std::uint8_t b) { return b == 0; }));

    EXPECT_EQ(bytesOf(TokenKey::loadOrCreate(file)), bytesOf(created)) << "a restart keeps the key";
}

TEST(TokenKeyTest, RefusesKeyFilesThatAreNotPrivateOrWhole) {
    const testing::TestFolder folder;
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> prepare;
    };
    const std::vector<Row> rows = {
        {"readable by the group",
         [](const fs::path& file) {
             TokenKey::loadOrCreate(file);
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         }},
        {"readable by others",
         [](const fs::path& file) {
             TokenKey::loadOrCreate(file);
             fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
         }},
        {"too short",
         [](const fs::path& file) {
             std::ofstream(file) << "short";
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
         }},
        {"a symbolic link",
         [&folder](const fs::path& file) {
             const fs::path target = folder.path() / "target.key";
             TokenKey::loadOrCreate(target);
             fs::create_symlink(target, file);
         }},
        {"a folder", [](const fs::path& file) { fs::create_directory(file, file.parent_path()); }},
    };
    int index = 0;
    for (const Row& row : rows) {
        const fs::path file = folder.path() / ("key-" + std::to_string(index++));
        row.prepare(file);
        EXPECT_THROW(TokenKey::loadOrCreate(file), TokenKeyError) << row.name;
    }
}

TEST(TokenKeyTest, DataFolderKeyLivesInItsKeyFile) {
    const testing::TestFolder folder;
    const DataFolder data(folder.path() / "cloud");
    data.create();
    const TokenKey key = TokenKey::forDataFolder(data);
    EXPECT_TRUE(fs::is_regular_file(data.tokenKeyFile()));
    EXPECT_EQ(bytesOf(TokenKey::forDataFolder(data)), bytesOf(key));
    EXPECT_NE(bytesOf(TokenKey::forDataFolder(DataFolder(""))), bytesOf(key));
}

TEST(TokenKeyTest, KeysInMemory) {
    EXPECT_NE(bytesOf(TokenKey::generate()), bytesOf(TokenKey::generate()));
    const std::vector<std::uint8_t> bytes(TokenKey::kBytes, 9);
    EXPECT_EQ(bytesOf(TokenKey::fromBytes(bytes)), bytes);
    EXPECT_THROW(TokenKey::fromBytes(std::vector<std::uint8_t>(16, 1)), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel::cloud_local
