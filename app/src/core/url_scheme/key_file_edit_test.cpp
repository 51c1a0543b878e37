#include "core/url_scheme/key_file_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

constexpr const char* kGroup = "Default Applications";
const KeyFileValues kHandler = {{"x-scheme-handler/quorvel", "quorvel-url-handler.desktop;"}};

struct Row {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(KeyFileEditTest, SetsTheValueAndKeepsEverythingElse) {
    const Row rows[] = {
        {"empty file", "", "[Default Applications]\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\n"},
        {"other groups only", "[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
         "x-scheme-handler/quorvel=quorvel-url-handler.desktop;\n"},
        {"added after the group's last line, before the blank line",
         "[Default Applications]\ntext/html=firefox.desktop;\n\n[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Default Applications]\ntext/html=firefox.desktop;\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\n"
         "\n[Added Associations]\ntext/plain=gedit.desktop;\n"},
        {"replaced in place, comments kept",
         "# mine\n[Default Applications]\nx-scheme-handler/quorvel=other.desktop;\ntext/html=firefox.desktop;\n",
         "# mine\n[Default Applications]\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\n"
         "text/html=firefox.desktop;\n"},
        {"blanks around the equals sign",
         "[Default Applications]\n  x-scheme-handler/quorvel = other.desktop;\n",
         "[Default Applications]\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\n"},
        {"the same key in another group stays",
         "[Added Associations]\nx-scheme-handler/quorvel=other.desktop;\n[Default Applications]\n",
         "[Added Associations]\nx-scheme-handler/quorvel=other.desktop;\n[Default Applications]\n"
         "x-scheme-handler/quorvel=quorvel-url-handler.desktop;\n"},
        {"only the line a reader takes is replaced",
         "[Default Applications]\nx-scheme-handler/quorvel=first.desktop;\nx-scheme-handler/quorvel=second.desktop;\n",
         "[Default Applications]\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\n"
         "x-scheme-handler/quorvel=second.desktop;\n"},
        {"a commented key is not the key",
         "[Default Applications]\n#x-scheme-handler/quorvel=old.desktop;\n",
         "[Default Applications]\n#x-scheme-handler/quorvel=old.desktop;\n"
         "x-scheme-handler/quorvel=quorvel-url-handler.desktop;\n"},
        {"a repeated group gets it in its first section",
         "[Default Applications]\na/b=a.desktop;\n[Other]\n[Default Applications]\nc/d=c.desktop;\n",
         "[Default Applications]\na/b=a.desktop;\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\n[Other]\n"
         "[Default Applications]\nc/d=c.desktop;\n"},
        {"keys under an invalid header belong to no group",
         "[Default Applications]\n[bad]name]\nx-scheme-handler/quorvel=orphan.desktop;\n",
         "[Default Applications]\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\n[bad]name]\n"
         "x-scheme-handler/quorvel=orphan.desktop;\n"},
        {"carriage returns and a missing last line break",
         "[Default Applications]\r\nx-scheme-handler/quorvel=old.desktop;\r\ntext/html=firefox.desktop;",
         "[Default Applications]\r\nx-scheme-handler/quorvel=quorvel-url-handler.desktop;\ntext/html=firefox.desktop;\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(keyFileHasValues(row.input, kGroup, kHandler));
        const std::string edited = setKeyFileValues(row.input, kGroup, kHandler);
        EXPECT_EQ(edited, row.expected);
        EXPECT_TRUE(keyFileHasValues(edited, kGroup, kHandler));
        EXPECT_EQ(setKeyFileValues(edited, kGroup, kHandler), edited);
    }
}

TEST(KeyFileEditTest, SeveralValuesKeepTheirOrder) {
    const KeyFileValues values = {{"Type", "Application"}, {"Name", "Quorvel"}, {"Exec", "\"/opt/q\" %u"}};
    const std::string edited = setKeyFileValues("[Desktop Entry]\nName=Old\n", "Desktop Entry", values);

    EXPECT_EQ(edited, "[Desktop Entry]\nName=Quorvel\nType=Application\nExec=\"/opt/q\" %u\n");
    EXPECT_TRUE(keyFileHasValues(edited, "Desktop Entry", values));
    EXPECT_FALSE(keyFileHasValues(edited, "Desktop Entry", {{"Exec", "\"/opt/other\" %u"}}));
}

}  // namespace
}  // namespace quorvel
