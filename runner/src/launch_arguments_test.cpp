#include "launch_arguments.h"

#include <gtest/gtest.h>

namespace quorvel::runner {
namespace {

TEST(LaunchArguments, DriveShareLinkRecognition) {
    struct Row {
        const char* name;
        std::string argument;
        bool expected;
    };
    const Row rows[] = {
        {"bare prefix", "quorvel://drive-share", true},
        {"with query", "quorvel://drive-share?h=00ff", true},
        {"with path", "quorvel://drive-share/x", true},
        {"capital scheme and host", "QUORVEL://DRIVE-SHARE?h=1", true},
        {"host continues with letters", "quorvel://drive-shares?h=1", false},
        {"other host", "quorvel://drive/agent?org=1", false},
        {"too short", "quorvel://drive-shar", false},
        {"512 bytes", "quorvel://drive-share?h=" + std::string(512 - 24, 'a'), true},
        {"513 bytes", "quorvel://drive-share?h=" + std::string(513 - 24, 'a'), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isDriveShareLink(row.argument), row.expected);
    }
}

TEST(LaunchArguments, FileArgumentClassification) {
    struct Row {
        const char* name;
        const char* argument;
        bool isFile;
    };
    const Row rows[] = {
        {"plain path", "/home/anna/report.pdf", true},
        {"relative path", "report.pdf", true},
        {"empty", "", false},
        {"option", "--verbose", false},
        {"single hyphen", "-", false},
        {"web url", "https://example.com/a.pdf", false},
        {"file uri", "file:///home/anna/a.pdf", true},
        {"file uri in capitals", "FILE:///home/anna/a.pdf", false},
        {"mail address without ://", "anna@example.com", true},
        {"space before ://", "my file://x", true},
        {"starts with ://", "://x", true},
        {"scheme starting with digit", "1abc://x", true},
        {"our own scheme", "quorvel://drive/agent?x=1", false},
        {"two bytes", "a:", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isFileArgument(row.argument), row.isFile);
    }
}

TEST(LaunchArguments, JoinsFileArgumentsWithLineFeeds) {
    EXPECT_EQ(joinFileArguments({"/a.pdf", "-x", "https://e.com", "file:///b.pdf", "", "c d.txt"}),
              "/a.pdf\nfile:///b.pdf\nc d.txt");
    EXPECT_EQ(joinFileArguments({"-x", ""}), "");
}

TEST(LaunchArguments, SplitsForwardedFileLists) {
    using List = std::vector<std::string>;
    EXPECT_EQ(splitForwardedFileList("a\n\nb"), (List{"a", "b"}));
    EXPECT_EQ(splitForwardedFileList("\n\n"), List{});
    // A carriage return is part of its piece; nothing is trimmed.
    EXPECT_EQ(splitForwardedFileList(" a\r\nb "), (List{" a\r", "b "}));
    EXPECT_EQ(splitForwardedFileList("single"), (List{"single"}));
}

TEST(LaunchArguments, ShareLinksLeaveTheModuleArguments) {
    const auto separated =
        separateShareLinks({"-v", "quorvel://drive-share?h=1", "/a.pdf", "QUORVEL://drive-share?h=2", ""});
    EXPECT_EQ(separated.moduleArguments, (std::vector<std::string>{"-v", "/a.pdf", ""}));
    EXPECT_EQ(separated.shareLinks, (std::vector<std::string>{"quorvel://drive-share?h=1", "QUORVEL://drive-share?h=2"}));
}

TEST(LaunchArguments, InvalidUtf8BecomesAnEmptyArgument) {
    const char* argv[] = {"quorvel", "ok.pdf", "bad\xC3(", "\xED\xA0\x80", "caf\xC3\xA9"};
    EXPECT_EQ(normaliseLaunchArguments(5, argv), (std::vector<std::string>{"ok.pdf", "", "", "caf\xC3\xA9"}));
}

}  // namespace
}  // namespace quorvel::runner
