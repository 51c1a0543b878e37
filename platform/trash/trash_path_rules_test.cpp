#include "trash/trash_path_rules.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace quorvel::trash {
namespace {

constexpr const char* kHome = "/home/ann";

TEST(TrashPathRulesTest, AcceptsOnlyPlainAbsolutePathsOutsideTheHomeChain) {
    struct Row {
        const char* name;
        std::string path;
        bool valid;
    };
    const Row rows[] = {
        {"file in the home folder", "/home/ann/report.pdf", true},
        {"folder elsewhere", "/srv/shared/old", true},
        {"shortest path", "/a", true},
        {"blanks, trailing blank and dots are names here", "/tmp/a b /c./d?*", true},
        {"home folder itself", "/home/ann", false},
        {"folder above the home folder", "/home", false},
        {"a sibling whose name starts like the home folder", "/home/anne", true},
        {"a prefix that is not a folder", "/home/an", true},
        {"other letter case is another folder", "/HOME/ann", true},
        {"root", "/", false},
        {"empty", "", false},
        {"relative", "home/ann/x", false},
        {"trailing slash", "/tmp/x/", false},
        {"doubled slash", "/tmp//x", false},
        {"dot component", "/tmp/./x", false},
        {"dot-dot component", "/tmp/../etc", false},
        {"dot-dot at the end", "/tmp/x/..", false},
        {"control character", "/tmp/a\tb", false},
        {"longest accepted", "/" + std::string(4094, 'a'), true},
        {"one byte too long", "/" + std::string(4095, 'a'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(validateTrashPath(row.path, kHome), row.valid ? "" : "invalid_path");
    }
}

TEST(TrashPathRulesTest, WithoutAHomeFolderNothingIsProtected) {
    EXPECT_EQ(validateTrashPath("/home/ann", ""), "");
    EXPECT_EQ(validateTrashPath("/home", ""), "");
}

TEST(TrashPathRulesTest, ErrorCodesMapToResults) {
    struct Row {
        int error;
        const char* code;
    };
    const Row rows[] = {
        {EACCES, "refused"}, {EPERM, "refused"},    {EROFS, "refused"},      {EBUSY, "refused"},
        {ETXTBSY, "refused"}, {ECANCELED, "refused"}, {ENOENT, "not_found"}, {ENOTDIR, "not_found"},
        {EXDEV, "failed"},   {EIO, "failed"},       {0, "failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        EXPECT_EQ(trashCodeForError(row.error), row.code);
    }
}

}  // namespace
}  // namespace quorvel::trash
