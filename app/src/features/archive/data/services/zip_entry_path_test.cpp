#include "features/archive/data/services/zip_entry_path.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/archive/data/services/zip_archive_exception.h"

namespace quorvel::archive {
namespace {

std::string outcome(std::string_view name) {
    try {
        return safeRelativePath(name);
    } catch (const ZipArchiveException& e) {
        return "refused: " + e.message();
    }
}

TEST(ZipEntryPathTest, SafeRelativePaths) {
    const std::string unsafePath = "refused: The archive contains an unsafe path.";
    const std::string traversal = "refused: The archive contains a path traversal entry and was blocked.";
    const std::string unsafeName = "refused: The archive contains an unsafe name.";
    struct Case {
        std::string name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"folder\\sub\\file.txt", "folder/sub/file.txt"},
        {"./a//b.txt", "a/b.txt"},
        {"  padded.txt \t", "padded.txt"},
        {"a/con:1.txt", "a/con_1.txt"},
        {"q<u>e\"s|t?i*on", "q_u_e_s_t_i_on"},
        {"name. . .", "name"},
        {"dir. /file", "dir/file"},
        {"\xC2\xA0spaced\xE3\x80\x80/x", "spaced/x"},
        {"Grüße/ä.txt", "Grüße/ä.txt"},
        {"a/.../b", unsafeName},
        {"a/ . /b", unsafeName},
        {"/etc/passwd", unsafePath},
        {"\\\\server\\share", unsafePath},
        {"C:/x.txt", unsafePath},
        {"c:x.txt", unsafePath},
        {"", unsafePath},
        {"   ", unsafePath},
        {"./.", unsafePath},
        {std::string("a\0b", 3), unsafePath},
        {"a/../b", traversal},
        {"..", traversal},
        {"a/b\x1F/c", traversal},
        {"1:2/x", "1_2/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.name), c.expected);
    }
}

TEST(ZipEntryPathTest, UniquePathsIgnoreCase) {
    UniquePaths used;
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"a.txt", "a.txt"},
        {"A.TXT", "A (2).TXT"},
        {"a.txt", "a (3).txt"},
        {"Report.pdf", "Report.pdf"},
        {"report.PDF", "report (2).PDF"},
        {".env", ".env"},
        {".env", ".env (2)"},
        {"archive.tar.gz", "archive.tar.gz"},
        {"archive.tar.gz", "archive.tar (2).gz"},
        {"dir/Ä.txt", "dir/Ä.txt"},
        {"DIR/ä.txt", "DIR/ä (2).txt"},
        {"a (2).txt", "a (2) (2).txt"},
        {"a.txt", "a (4).txt"},
    };
    for (const auto& [path, expected] : steps) {
        SCOPED_TRACE(path);
        EXPECT_EQ(used.take(path), expected);
    }
}

}  // namespace
}  // namespace quorvel::archive
