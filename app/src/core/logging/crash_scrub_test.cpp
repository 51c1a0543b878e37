#include "core/logging/crash_scrub.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/logging/scrubbed_error.h"
#include "regex/utf16.h"

namespace quorvel {
namespace {

using ::testing::EndsWith;

TEST(CrashScrubTest, ReplacesPathsByPlaceholders) {
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"quoted Windows path with blanks", R"(open failed: 'C:\Users\anna\Tax 2024.pdf')", "open failed: '[file].pdf'"},
        {"long extension is dropped", "/home/anna/notes.markdown", "[file]"},
        {"name that begins with a full stop", R"(read "/home/anna/.profile" failed)", R"(read "[file]" failed)"},
        {"single segment is no path", "cd /tmp now", "cd /tmp now"},
        {"UNC path", R"(\\server\share\report.docx)", "[file].docx"},
        {"quoted single segment is a path", "rm '/tmp'", "rm '[file]'"},
        {"other quote inside a quoted path", R"(copy '/a/it"s/x.txt' done)", "copy '[file].txt' done"},
        {"quoted name without separator stays", "open 'notes.txt'", "open 'notes.txt'"},
        {"typographic quotes", "open \u2018/Users/anna/My Files/a b.txt\u2019 failed",
         "open \u2018[file].txt\u2019 failed"},
        {"unquoted path with blanks and an extension", "saving /home/anna/My Documents/Tax Return.pdf, retry",
         "saving [file].pdf, retry"},
        {"extension followed by a line number", "~/projects/app/main.cpp:42", "[file].cpp:42"},
        {"extension of seven units is dropped", "at /var/lib/app/db.sqlite", "at [file]"},
        {"bare folder path", "cwd=/var/lib/quorvel/cache/", "cwd=[file]"},
        {"drive letter with forward slashes", "\"C:/Users/x/y\"", "\"[file]\""},
        {"then the line redaction", "mail anna@example.com about /srv/data/report.csv", "mail [email] about [file].csv"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scrubForCrashReport(row.text), row.expected);
    }
}

TEST(CrashScrubTest, LongTextIsCutTo500Units) {
    const std::string scrubbed = scrubForCrashReport(std::string(2000, 'x'));
    EXPECT_EQ(regex::utf16Length(scrubbed), 500u);
    EXPECT_THAT(scrubbed, EndsWith("\u2026"));
}

TEST(CrashScrubTest, HostileInputStaysShort) {
    auto repeat = [](const std::string& text, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            out += text;
        }
        return out;
    };
    // Shapes that make the path and URL patterns backtrack over long runs.
    const std::string rows[] = {
        repeat(" /a b", 20000) + ".",
        repeat("a.", 20000) + "://",
        repeat("a-", 20000),
        repeat("a.", 20000) + "@",
        "'" + std::string(20000, '/') + "a",
        "\u201C/" + std::string(20000, ' ') + "/a.b",
    };
    for (const std::string& text : rows) {
        EXPECT_LE(regex::utf16Length(scrubForCrashReport(text)), 500u);
    }
}

class DiskFullError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

TEST(ScrubbedErrorTest, KeepsTypeNameAndScrubbedMessage) {
    const ScrubbedError error(std::runtime_error("cannot write /home/anna/db/data.json"));
    EXPECT_EQ(error.typeName(), "std::runtime_error");
    EXPECT_EQ(error.message(), "cannot write [file].json");
    EXPECT_EQ(error.toString(), "std::runtime_error: cannot write [file].json");
    EXPECT_STREQ(error.what(), error.toString().c_str());
}

TEST(ScrubbedErrorTest, UsesTheRunTimeTypeOfTheError) {
    const DiskFullError original("full");
    const std::exception& asBase = original;
    const ScrubbedError error(asBase);
    EXPECT_THAT(error.typeName(), EndsWith("DiskFullError"));
}

TEST(ScrubbedErrorTest, TextFormAddsTheTypeNameOnlyWhenMissing) {
    struct Row {
        const char* name;
        std::string typeName;
        std::string text;
        std::string expected;
    };
    const Row rows[] = {
        {"text begins with the type name", "FormatException", "FormatException: bad input",
         "FormatException: bad input"},
        {"text without the type name", "StateError", "bad state", "StateError: bad state"},
        {"type name later in the text", "StateError", "bad StateError", "StateError: bad StateError"},
        {"empty text", "StateError", "", "StateError: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScrubbedError(row.typeName, row.text).toString(), row.expected);
    }
}

}  // namespace
}  // namespace quorvel
