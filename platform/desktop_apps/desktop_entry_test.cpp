#include "desktop_apps/desktop_entry.h"

#include <gtest/gtest.h>

namespace quorvel::desktop_apps {
namespace {

TEST(DesktopEntry, ReadsTheKeysLaunchingNeeds) {
    const auto entry = parseDesktopEntry(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Text\\sEditor\n"
        "Exec=editor \"--title=\\\\$x\" %U\n"
        "TryExec=editor\n"
        "Icon=accessories-text-editor\n"
        "Path=/srv/work\n"
        "MimeType=Text/Plain;text/x-weird\\;name;\n"
        "NoDisplay=true\n"
        "Terminal=True\n"
        "\n"
        "[Desktop Action new]\n"
        "Name=Shadowing Name\n"
        "Hidden=true\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->name, "Text Editor");
    // String escapes are undone; Exec's own quoting is left for expandExec.
    EXPECT_EQ(entry->exec, "editor \"--title=\\$x\" %U");
    EXPECT_EQ(entry->tryExec, "editor");
    EXPECT_EQ(entry->icon, "accessories-text-editor");
    EXPECT_EQ(entry->workingDirectory, "/srv/work");
    EXPECT_EQ(entry->mimeTypes, (std::vector<std::string>{"text/plain", "text/x-weird;name"}));
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->terminal) << "booleans are the exact word true";
    EXPECT_FALSE(entry->hidden) << "keys of other groups must not leak in";
}

TEST(DesktopEntry, PicksTheNameForALocale) {
    const auto entry = parseDesktopEntry(
        "[Desktop Entry]\nType=Application\nName=Editor\n"
        "Name[de]=Bearbeiter\nName[de_DE]=Editor (Deutschland)\n"
        "Name[sr@latin]=Uređivač\nName[sr]=Уређивач\nName[pt_BR@x]=Editor BR x\n"
        "Name[fr]=\n");
    ASSERT_TRUE(entry);
    const std::pair<const char*, const char*> rows[] = {
        {"de_DE", "Editor (Deutschland)"},
        {"de_DE.UTF-8", "Editor (Deutschland)"},
        {"de-DE", "Editor (Deutschland)"},
        {"de_AT", "Bearbeiter"},
        {"de", "Bearbeiter"},
        {"sr_RS@latin", "Uređivač"},
        {"sr_RS", "Уређивач"},
        {"pt_BR.UTF-8@x", "Editor BR x"},
        {"pt_BR", "Editor"},
        {"fr_FR", "Editor"},  // an empty translation falls back
        {"it", "Editor"},
        {"C", "Editor"},
        {"", "Editor"},
    };
    for (const auto& [locale, expected] : rows) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(entry->displayName(locale), expected);
    }
}

TEST(DesktopEntry, RejectsEntriesItCannotUse) {
    const std::pair<const char*, const char*> rows[] = {
        {"no group", "Type=Application\nName=A\n"},
        {"other group only", "[Desktop Action x]\nType=Application\nName=A\n"},
        {"misspelt group", "[desktop entry]\nType=Application\nName=A\n"},
        {"no name", "[Desktop Entry]\nType=Application\nExec=a\n"},
        {"no type", "[Desktop Entry]\nName=A\nExec=a\n"},
        {"empty", ""},
        {"binary", "\x7F" "ELF\x02\x01\x01\0\0\0"},
    };
    for (const auto& [name, text] : rows) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(parseDesktopEntry(text));
    }
}

TEST(DesktopEntry, HiddenStubNeedsNoOtherKeys) {
    const auto entry = parseDesktopEntry("[Desktop Entry]\r\nHidden=true\r\n");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->hidden);
}

TEST(DesktopEntry, DuplicateKeysKeepTheFirst) {
    const auto entry = parseDesktopEntry(
        "[Desktop Entry]\nType=Application\nName=First\nName=Second\nExec=first\n"
        "[Desktop Entry]\nExec=second\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "First");
    EXPECT_EQ(entry->exec, "first");
}

TEST(DesktopEntry, LocaleFallbackOrder) {
    EXPECT_EQ(localeFallbacks("sr_RS.UTF-8@latin"),
              (std::vector<std::string>{"sr_RS@latin", "sr_RS", "sr@latin", "sr"}));
    EXPECT_EQ(localeFallbacks("POSIX"), std::vector<std::string>{});
    EXPECT_EQ(localeFallbacks("_DE"), std::vector<std::string>{});
}

}  // namespace
}  // namespace quorvel::desktop_apps
