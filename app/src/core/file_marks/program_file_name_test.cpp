#include "core/file_marks/program_file_name.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace quorvel::file_marks {
namespace {

TEST(ProgramFileNameTest, JudgesTheLastExtensionOfTheFileName) {
    struct Row {
        std::string name;
        bool program;
    };
    const Row rows[] = {
        {"invoice.pdf.exe", true},
        {"invoice.pdf.exe. . .", true},
        {"INSTALL.EXE", true},
        {"C:\\Users\\anna\\Downloads\\report.pdf.scr", true},
        {"/home/anna/mixed\\dir/tool.AppImage", true},
        {"shortcut.lnk", true},
        {"settings.settingcontent-ms", true},
        {"App.appref-ms", true},
        {"notes.txt", false},
        {"README", false},
        {"backup.tar.gz", false},
        {"exe", false},
        {".bash", true},
        {"folder.exe/readme.txt", false},
        {"", false},
        {"...", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.name + "\"");
        EXPECT_EQ(isProgramFileName(row.name), row.program);
    }
}

TEST(ProgramFileNameTest, ListsEachExtensionOnceInLowerCase) {
    const std::set<std::string_view> unique(kProgramExtensions.begin(), kProgramExtensions.end());
    EXPECT_EQ(unique.size(), kProgramExtensions.size());
    for (const std::string_view extension : kProgramExtensions) {
        SCOPED_TRACE(std::string(extension));
        EXPECT_TRUE(isProgramFileName("x." + std::string(extension)));
        EXPECT_EQ(extension.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ. "), std::string_view::npos);
    }
}

}  // namespace
}  // namespace quorvel::file_marks
