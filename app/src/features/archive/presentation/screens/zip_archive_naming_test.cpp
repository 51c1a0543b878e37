#include "features/archive/presentation/screens/zip_archive_naming.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::archive {
namespace {

struct NameCase {
    const char* name;
    std::string field;
    std::string expected;
};

TEST(ZipFilenameTest, CleansTheNameField) {
    const NameCase cases[] = {
        {"example", "  My: files.ZIP ", "My_ files.zip"},
        {"only spaces", "     ", "Quorvel files.zip"},
        {"empty", "", "Quorvel files.zip"},
        {"only suffix", ".zip", "Quorvel files.zip"},
        {"mixed case suffix once", "Report.Zip", "Report.zip"},
        {"suffix removed only once", "a.zip.zip", "a.zip.zip"},
        {"refused characters", "a<b>c:d\"e/f\\g|h?i*j", "a_b_c_d_e_f_g_h_i_j.zip"},
        {"controls become underscores", "a\tb", "a_b.zip"},
        {"white space runs fold", "a    b \u00a0 c", "a b c.zip"},
        {"space before suffix", "notes .zip", "notes.zip"},
        {"non-ascii kept", "Prüfung 資料", "Prüfung 資料.zip"},
        {"ideographic space trimmed", "\u3000Plan\u3000", "Plan.zip"},
    };
    for (const NameCase& row : cases) {
        EXPECT_EQ(zipFilename(row.field), row.expected) << row.name;
    }
}

struct SizeCase {
    std::uint64_t bytes;
    const char* expected;
};

TEST(FormatArchiveBytesTest, UsesUnitsOf1024WithAPoint) {
    const SizeCase cases[] = {
        {0, "0 B"},
        {512, "512 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1280, "1.3 KB"},  // 1.25 rounds half up
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {5 * 1048576 + 524288, "5.5 MB"},
        {1073741823, "1024.0 MB"},
        {1073741824, "1.00 GB"},
        {1073741824ull * 5 / 4, "1.25 GB"},
        {1073741824ull * 1024, "1024.00 GB"},
    };
    for (const SizeCase& row : cases) {
        EXPECT_EQ(formatArchiveBytes(row.bytes), row.expected) << row.bytes;
    }
}

TEST(ExtractFolderNameTest, DropsTheZipSuffixOrUsesTheDefault) {
    EXPECT_EQ(extractFolderName(std::string("Report.zip")), "Report");
    EXPECT_EQ(extractFolderName(std::string("Report.ZIP")), "Report");
    EXPECT_EQ(extractFolderName(std::string("backup.tar")), "backup.tar");
    EXPECT_EQ(extractFolderName(std::nullopt), "Quorvel extracted files");
}

TEST(ExtractButtonLabelTest, CountsFiles) {
    EXPECT_EQ(extractButtonLabel(1), "Extract 1 file");
    EXPECT_EQ(extractButtonLabel(12), "Extract 12 files");
    EXPECT_EQ(extractButtonLabel(0), "Extract 0 files");
}

}  // namespace
}  // namespace quorvel::archive
