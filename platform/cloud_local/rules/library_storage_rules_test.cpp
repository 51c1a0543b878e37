#include "cloud_local/rules/library_storage_rules.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel::cloud_local {
namespace {

struct Case {
    std::string name;
    std::string who;
    StorageAccessKind kind;
    std::string path;
    std::int64_t size;
    bool allowed;
};

TEST(LibraryStorageRulesTest, UsersOwnTheirFolderAlone) {
    constexpr auto kRead = StorageAccessKind::read;
    constexpr auto kList = StorageAccessKind::list;
    constexpr auto kWrite = StorageAccessKind::write;
    constexpr auto kRemove = StorageAccessKind::remove;
    constexpr std::int64_t kMax = LibraryStorageRules::kMaxUploadBytes;
    const std::string file = "users/alice/documents/d1/document.pdf";
    const std::vector<Case> cases = {
        {"owner reads", "alice", kRead, file, 0, true},
        {"owner writes", "alice", kWrite, file, 1024, true},
        {"owner writes an empty file", "alice", kWrite, file, 0, true},
        {"owner writes 256 MiB", "alice", kWrite, file, kMax, true},
        {"owner writes one byte more", "alice", kWrite, file, kMax + 1, false},
        {"negative size", "alice", kWrite, file, -1, false},
        {"owner removes", "alice", kRemove, file, 0, true},
        {"owner lists her folder", "alice", kList, "users/alice", 0, true},
        {"owner lists with a slash", "alice", kList, "users/alice/documents/", 0, true},
        {"owner writes a version", "alice", kWrite, "users/alice/documents/d1/versions/v2/document.pdf", 10, true},
        {"another reads", "bob", kRead, file, 0, false},
        {"another writes", "bob", kWrite, file, 10, false},
        {"another removes", "bob", kRemove, file, 0, false},
        {"another lists", "bob", kList, "users/alice", 0, false},
        {"nobody reads", "", kRead, file, 0, false},
        {"root listed", "alice", kList, "", 0, false},
        {"all users listed", "alice", kList, "users", 0, false},
        {"outside users", "alice", kWrite, "public/alice/x.pdf", 10, false},
        {"uid prefix only", "alice", kRead, "users/alice2/x.pdf", 0, false},
        {"dot segment", "alice", kRead, "users/alice/../bob/x.pdf", 0, false},
        {"empty segment", "alice", kRead, "users//alice/x.pdf", 0, false},
        {"leading slash", "alice", kRead, "/users/alice/x.pdf", 0, false},
    };
    const LibraryStorageRules rules;
    for (const Case& c : cases) {
        StorageAccessRequest request;
        request.kind = c.kind;
        request.path = c.path;
        if (!c.who.empty()) {
            request.auth = RequestAuth{c.who, c.who + "@example.com", true, "password"};
        }
        request.size = c.size;
        EXPECT_EQ(rules.allows(request), c.allowed) << c.name;
    }
}

}  // namespace
}  // namespace quorvel::cloud_local
