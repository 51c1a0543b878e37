#include "desktop_apps/key_file.h"

#include <gtest/gtest.h>

namespace quorvel::desktop_apps {
namespace {

TEST(KeyFile, ReadsGroupsAndKeys) {
    const auto file = KeyFile::parse(
        "# leading comment\n"
        "[Desktop Entry]\n"
        "  Name = Text Editor  \n"
        "Name[de]=Texteditor\n"
        "\n"
        "[Desktop Action new]\n"
        "Exec=editor --new\n");
    ASSERT_TRUE(file);
    ASSERT_NE(file->value("Desktop Entry", "Name"), nullptr);
    EXPECT_EQ(*file->value("Desktop Entry", "Name"), "Text Editor");
    EXPECT_EQ(*file->value("Desktop Entry", "Name[de]"), "Texteditor");
    EXPECT_EQ(*file->value("Desktop Action new", "Exec"), "editor --new");
    EXPECT_EQ(file->value("Desktop Entry", "Exec"), nullptr);
    EXPECT_EQ(file->group("Missing"), nullptr);
}

TEST(KeyFile, ToleratesMalformedInput) {
    const std::string hugeValue(kMaxKeyFileLineBytes, 'x');
    struct Row {
        const char* name;
        std::string text;
        const char* key;
        const char* expected;  // nullptr: key absent
    };
    const Row rows[] = {
        {"crlf line ends", "[G]\r\nA=1\r\nB=2\r\n", "B", "2"},
        {"no newline at end", "[G]\nA=1", "A", "1"},
        {"first duplicate key wins", "[G]\nA=1\nA=2\n", "A", "1"},
        {"repeated group continues", "[G]\nA=1\n[H]\nX=0\n[G]\nB=2\n", "B", "2"},
        {"repeated group keeps first value", "[G]\nA=1\n[G]\nA=2\n", "A", "1"},
        {"commented key ignored", "[G]\n#A=1\n", "A", nullptr},
        {"indented comment ignored", "[G]\n   # A=1\n", "# A", nullptr},
        {"hash inside value kept", "[G]\nA=C# editor\n", "A", "C# editor"},
        {"equals inside value kept", "[G]\nA=x=y\n", "A", "x=y"},
        {"empty value", "[G]\nA=\n", "A", ""},
        {"key before any group dropped", "A=1\n[G]\n", "A", nullptr},
        {"line without equals skipped", "[G]\njunk line\nA=1\n", "A", "1"},
        {"empty key skipped", "[G]\n=1\nA=2\n", "A", "2"},
        {"unclosed header drops its keys", "[G]\n[H\nA=1\n", "A", nullptr},
        {"header with bracket inside drops keys", "[G]\n[a]b]\nA=1\n", "A", nullptr},
        {"header with trailing spaces", "[G]  \nA=1\n", "A", "1"},
        {"invalid utf-8 value dropped", "[G]\nA=\xC3\x28\nB=2\n", "A", nullptr},
        {"valid utf-8 kept", "[G]\nA=\xC3\xA9\n", "A", "\xC3\xA9"},
        {"nul in value dropped", std::string("[G]\nA=a\0b\n", 10), "A", nullptr},
        {"too long line skipped", "[G]\nA=" + hugeValue + "\nB=2\n", "A", nullptr},
        {"key after too long line kept", "[G]\nA=" + hugeValue + "\nB=2\n", "B", "2"},
        {"too long header drops its keys", "[G]\n[" + hugeValue + "]\nA=1\n", "A", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto file = KeyFile::parse(row.text);
        ASSERT_TRUE(file);
        const std::string* value = file->value("G", row.key);
        if (row.expected == nullptr) {
            EXPECT_EQ(value, nullptr);
        } else {
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(*value, row.expected);
        }
    }
}

std::string keyName(std::size_t index) {
    // Appending rather than "K" + ... keeps GCC 12's -Wrestrict false positive away at -O3.
    std::string key = "K";
    key += std::to_string(index);
    return key;
}

TEST(KeyFile, EnforcesSizeLimits) {
    EXPECT_FALSE(KeyFile::parse(std::string(kMaxKeyFileBytes + 1, '#')));
    EXPECT_TRUE(KeyFile::parse(std::string(kMaxKeyFileBytes, '\n')));

    // A line of exactly the limit is still read.
    const auto atLimit = KeyFile::parse("[G]\nA=" + std::string(kMaxKeyFileLineBytes - 2, 'y') + "\n");
    ASSERT_TRUE(atLimit);
    ASSERT_NE(atLimit->value("G", "A"), nullptr);
    EXPECT_EQ(atLimit->value("G", "A")->size(), kMaxKeyFileLineBytes - 2);

    std::string many = "[G]\n";
    for (std::size_t i = 0; i <= kMaxKeyFileKeys; ++i) {
        many += keyName(i) + "=v\n";
    }
    const auto file = KeyFile::parse(many);
    ASSERT_TRUE(file);
    EXPECT_NE(file->value("G", keyName(kMaxKeyFileKeys - 1)), nullptr);
    EXPECT_EQ(file->value("G", keyName(kMaxKeyFileKeys)), nullptr);
}

TEST(KeyFile, UnescapesStrings) {
    struct Row {
        const char* raw;
        const char* expected;
    };
    const Row table[] = {
        {R"(a\sb)", "a b"},
        {R"(\n\t\r)", "\n\t\r"},
        {R"(a\\b)", R"(a\b)"},
        {R"(\\s)", R"(\s)"},  // escaped backslash, then a plain 's'
        {R"(\$HOME)", R"(\$HOME)"},  // unknown escape kept for the next layer
        {R"(a\;b)", R"(a\;b)"},  // only lists give "\;" a meaning
        {R"(end\)", R"(end\)"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(unescapeString(row.raw), row.expected);
    }
}

TEST(KeyFile, SplitsLists) {
    struct Row {
        const char* raw;
        std::vector<std::string> expected;
    };
    const Row table[] = {
        {"a;b;", {"a", "b"}},
        {"a;b", {"a", "b"}},
        {";;a;;", {"a"}},
        {"", {}},
        {R"(a\;b;c)", {"a;b", "c"}},
        {R"(a\\;b)", {R"(a\)", "b"}},  // escaped backslash, then a separator
        {R"(a\sb;c\q)", {"a b", R"(c\q)"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(splitList(row.raw), row.expected);
    }
}

TEST(KeyFile, ValidatesUtf8) {
    struct Row {
        const char* name;
        std::string text;
        bool valid;
    };
    const Row table[] = {
        {"ascii", "abc", true},
        {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"nul", std::string("a\0b", 3), false},
        {"stray continuation", "\x80", false},
        {"truncated", "\xE2\x82", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isValidText(row.text), row.valid);
    }
}

}  // namespace
}  // namespace quorvel::desktop_apps
