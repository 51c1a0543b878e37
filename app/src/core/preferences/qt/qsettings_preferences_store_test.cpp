#include "core/preferences/qt/qsettings_preferences_store.h"

#include "core/async/manual_scheduler.h"
#include "core/preferences/preferences_errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using StringList = std::vector<std::string>;

class QSettingsPreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const char* name = "prefs.ini") const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

    QTemporaryDir dir;
    ManualScheduler scheduler;
};

TEST_F(QSettingsPreferencesStoreTest, ValuesKeepTheirTypesAcrossReopening) {
    {
        QSettingsPreferencesStore store(path(), scheduler);
        EXPECT_TRUE(store.setBool("ui/dark", true).hasValue());
        (void)store.setInt("count", std::numeric_limits<std::int64_t>::min());
        (void)store.setDouble("zoom", 0.1 + 0.2);
        (void)store.setString("name", "Zoë");
        (void)store.setString("looksLikeBool", "true");
        (void)store.setString("atSign", "@Invalid()");
        (void)store.setString("empty", "");
        (void)store.setStringList("recent", {"a, b.txt", "c.txt"});
        (void)store.setStringList("single", {"only"});
        (void)store.setStringList("none", {});
    }
    QSettingsPreferencesStore reopened(path(), scheduler);
    EXPECT_EQ(reopened.getBool("ui/dark").value(), true);
    EXPECT_EQ(reopened.getInt("count").value(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(reopened.getDouble("zoom").value(), 0.1 + 0.2);
    EXPECT_EQ(reopened.getString("name").value(), "Zoë");
    EXPECT_EQ(reopened.getString("looksLikeBool").value(), "true");
    EXPECT_EQ(reopened.getString("atSign").value(), "@Invalid()");
    EXPECT_EQ(reopened.getString("empty").value(), "");
    EXPECT_EQ(reopened.getStringList("recent").value(), (StringList{"a, b.txt", "c.txt"}));
    EXPECT_EQ(reopened.getStringList("single").value(), (StringList{"only"}));
    EXPECT_EQ(reopened.getStringList("none").value(), StringList{});
    EXPECT_THROW((void)reopened.getString("ui/dark").value(), PreferenceTypeMismatch);
    EXPECT_THAT(reopened.keys().value(), ElementsAre("atSign", "count", "empty", "looksLikeBool", "name", "none",
                                                     "recent", "single", "ui/dark", "zoom"));
    EXPECT_EQ(scheduler.pendingCount(), 0U);  // everything answered at once
}

TEST_F(QSettingsPreferencesStoreTest, OverwritingChangesTheType) {
    QSettingsPreferencesStore store(path(), scheduler);
    (void)store.setInt("v", 3);
    (void)store.setStringList("v", {"x"});
    QSettingsPreferencesStore reopened(path(), scheduler);
    EXPECT_EQ(reopened.getStringList("v").value(), StringList{"x"});
}

TEST_F(QSettingsPreferencesStoreTest, RemoveTakesOnlyThatKey) {
    {
        QSettingsPreferencesStore store(path(), scheduler);
        (void)store.setInt("window", 1);
        (void)store.setInt("window/width", 800);
        (void)store.setBool("window/maximised", false);
        EXPECT_TRUE(store.remove("window").hasValue());
        EXPECT_TRUE(store.remove("never-set").hasValue());
        EXPECT_FALSE(store.containsKey("window").value());
    }
    QSettingsPreferencesStore reopened(path(), scheduler);
    EXPECT_FALSE(reopened.containsKey("window").value());
    EXPECT_EQ(reopened.getInt("window/width").value(), 800);
    EXPECT_EQ(reopened.getBool("window/maximised").value(), false);
    EXPECT_THAT(reopened.keys().value(), ElementsAre("window/maximised", "window/width"));

    EXPECT_TRUE(reopened.clear().hasValue());
    EXPECT_TRUE(QSettingsPreferencesStore(path(), scheduler).keys().value().empty());
}

TEST_F(QSettingsPreferencesStoreTest, HandEditedEntriesReadAsText) {
    {
        std::ofstream file(path());
        file << "[General]\n"
                "plain=hello\n"
                "list=a, b\n"
                "broken=not-a-number\n"
                "[quorvel_types]\n"
                "broken=int\n";
    }
    QSettingsPreferencesStore store(path(), scheduler);
    EXPECT_EQ(store.getString("plain").value(), "hello");
    EXPECT_EQ(store.getStringList("list").value(), (StringList{"a", "b"}));
    EXPECT_EQ(store.getString("broken").value(), "not-a-number");
    EXPECT_THAT(store.keys().value(), ElementsAre("broken", "list", "plain"));
}

TEST_F(QSettingsPreferencesStoreTest, RefusesKeysTheFileCannotKeep) {
    QSettingsPreferencesStore store(path(), scheduler);
    for (const char* key : {"", "a\\b", "/lead", "trail/", "a//b", "quorvel_types", "quorvel_types/x"}) {
        EXPECT_THROW(store.setBool(key, true).value(), PreferencesStoreError) << key;
        EXPECT_THROW((void)store.containsKey(key).value(), PreferencesStoreError) << key;
    }
}

TEST_F(QSettingsPreferencesStoreTest, UnwritableFileFailsTheWrite) {
    {
        std::ofstream blocker(path("blocker"));
        blocker << "a file where a folder would have to be";
    }
    QSettingsPreferencesStore store(path("blocker") + "/prefs.ini", scheduler);
    EXPECT_THROW(store.setBool("b", true).value(), PreferencesStoreError);
}

}  // namespace
}  // namespace quorvel
