#include "core/navigation/quick_tool.h"

#include "core/async/manual_scheduler.h"
#include "core/navigation/destination_table.h"
#include "core/navigation/quick_tool_preferences.h"
#include "core/preferences/fake_preferences_store.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvel::navigation {
namespace {

const QuickTool& toolNamed(const std::vector<QuickTool>& tools, std::string_view id) {
    for (const QuickTool& tool : tools) {
        if (tool.id == id) {
            return tool;
        }
    }
    throw std::runtime_error("no tool " + std::string(id));
}

TEST(QuickTools, Defaults) {
    const std::vector<QuickTool>& tools = defaultQuickTools();
    ASSERT_EQ(tools.size(), 56U);
    EXPECT_EQ(tools.front().id, "scan");
    EXPECT_EQ(tools.back().id, "vault");
    std::set<std::string> ids;
    int visible = 0;
    for (const QuickTool& tool : tools) {
        SCOPED_TRACE(tool.id);
        EXPECT_TRUE(ids.insert(tool.id).second);
        EXPECT_EQ(tool.tileColor, 0xFFEEF1FFU);
        EXPECT_EQ(tool.iconColor, 0xFF173CFFU);
        EXPECT_FALSE(tool.icon.isBlank());
        EXPECT_TRUE(tool.labelKey.starts_with("tools"));
        // Every tile opens a place of the destination table.
        EXPECT_NE(quickToolDestination(tool.route), nullptr) << tool.route;
        visible += tool.isVisible ? 1 : 0;
    }
    EXPECT_EQ(visible, 11);
    const QuickTool& carrowel = toolNamed(tools, "carrowel");
    EXPECT_TRUE(carrowel.isWebOnly);
    EXPECT_EQ(carrowel.order, 2);
    EXPECT_EQ(toolNamed(tools, "3d_scanner").labelKey, "tools3DScanner");
    EXPECT_EQ(toolNamed(tools, "cover_letter").labelKey, "toolsCoverLetterBuilder");
    EXPECT_EQ(toolNamed(tools, "ledgerine").order, 4);
    EXPECT_EQ(toolNamed(tools, "scan").toJson(),
              nlohmann::json::parse(R"({"id":"scan","isVisible":true,"order":0,"isWebOnly":false})"));
}

TEST(QuickTools, DestinationsAndFlags) {
    ASSERT_NE(quickToolDestination("/tools/scan"), nullptr);
    EXPECT_EQ(quickToolDestination("/tools/scan")->id, "scan");
    EXPECT_EQ(quickToolDestination("/tools/scan-edit")->id, "scanEdit");  // non-navigable rows count
    EXPECT_EQ(quickToolDestination("/tools/scan?x=1"), nullptr);
    EXPECT_FALSE(quickToolRouteFlagOn("/tools/bridge/fax-send"));
    EXPECT_FALSE(quickToolRouteFlagOn("/tools/3d-scanner"));
    EXPECT_TRUE(quickToolRouteFlagOn("/tools/pdf"));
    EXPECT_TRUE(quickToolRouteFlagOn("/tools/vault"));
    EXPECT_TRUE(quickToolRouteFlagOn("/nowhere"));
}

struct MergeCase {
    const char* name;
    const char* saved;
    bool save;
    const char* tool;
    bool visible;
    int order;
};

TEST(QuickTools, Merge) {
    const MergeCase cases[] = {
        {"nothing saved", "[]", false, "scan", true, 0},
        {"visibility and order taken", R"([{"id":"ocr","isVisible":true,"order":2}])", false, "ocr", true, 2},
        {"absent values keep the defaults", R"([{"id":"ocr"}])", false, "ocr", false, 4},
        {"null counts as absent", R"([{"id":"ocr","isVisible":null,"order":null}])", false, "ocr", false, 4},
        {"later entry replaces an earlier one", R"([{"id":"ocr","order":9},{"id":"ocr","order":1}])", false, "ocr",
         false, 1},
        {"entries that are not objects are skipped", R"([1,"x",null,{"id":7},{"id":"ocr","order":3}])", false, "ocr",
         false, 3},
        {"hidden finance tile at 25 is repaired", R"([{"id":"ledgerine","isVisible":false,"order":25}])", false,
         "ledgerine", true, 25},
        {"hidden finance tile elsewhere stays hidden", R"([{"id":"ledgerine","isVisible":false,"order":24}])", false,
         "ledgerine", false, 24},
        {"former contract tools show the hub at the smallest order",
         R"([{"id":"nda_builder","isVisible":true,"order":3},{"id":"rental_creator","isVisible":true,"order":7}])",
         true, "contracts", true, 3},
        {"hidden former contract tools still ask for a save",
         R"([{"id":"nda_builder","isVisible":false,"order":3},{"id":"rental_creator","isVisible":false,"order":7}])",
         true, "contracts", false, 21},
        {"the hub's own entry counts", R"([{"id":"contracts","isVisible":true,"order":30},
            {"id":"freelance_creator","isVisible":true,"order":40}])",
         true, "contracts", true, 30},
        {"a former tool without order counts as the hub's order",
         R"([{"id":"contracts","order":12},{"id":"freelance_creator","isVisible":true}])", true, "contracts", true,
         12},
        {"unknown ids are ignored", R"([{"id":"gone","isVisible":"yes"}])", false, "scan", true, 0},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QuickToolMerge merge = mergeSavedQuickTools(nlohmann::json::parse(c.saved), defaultQuickTools());
        EXPECT_EQ(merge.save, c.save);
        ASSERT_EQ(merge.tools.size(), 56U);
        const QuickTool& tool = toolNamed(merge.tools, c.tool);
        EXPECT_EQ(tool.isVisible, c.visible);
        EXPECT_EQ(tool.order, c.order);
    }
}

TEST(QuickTools, MergeTypeErrors) {
    const char* cases[] = {
        R"([{"id":"scan","isVisible":"true"}])",
        R"([{"id":"scan","order":1.5}])",
        R"([{"id":"scan","order":"3"}])",
        R"([{"id":"scan","order":99999999999}])",
        R"([{"id":"nda_builder","isVisible":true,"order":false}])",
        R"({"id":"scan"})",
    };
    for (const char* saved : cases) {
        SCOPED_TRACE(saved);
        EXPECT_THROW(mergeSavedQuickTools(nlohmann::json::parse(saved), defaultQuickTools()), QuickToolConfigError);
    }
}

class QuickToolPreferencesTest : public ::testing::Test {
protected:
    std::optional<std::string> stored() {
        Future<std::optional<std::string>> value = store.backing().getString(std::string(kHomeToolsConfigKey));
        scheduler.runUntilIdle();
        return value.value();
    }

    ManualScheduler scheduler;
    FakePreferencesStore store{scheduler};
    QuickToolPreferences preferences{store};
};

TEST_F(QuickToolPreferencesTest, NothingSavedGivesTheDefaults) {
    Future<std::vector<QuickTool>> tools = preferences.load();
    scheduler.runUntilIdle();
    EXPECT_EQ(tools.value(), defaultQuickTools());
    EXPECT_EQ(store.callCount(PreferencesOperation::Set), 0U);
}

TEST_F(QuickToolPreferencesTest, SaveThenLoad) {
    std::vector<QuickTool> tools = defaultQuickTools();
    tools[0].isVisible = false;
    tools[6].order = 1;
    Future<void> saved = preferences.save(tools);
    scheduler.runUntilIdle();
    ASSERT_TRUE(saved.hasValue());
    const nlohmann::json written = nlohmann::json::parse(stored().value());
    ASSERT_EQ(written.size(), 56U);
    EXPECT_EQ(written[0], nlohmann::json::parse(R"({"id":"scan","isVisible":false,"order":0,"isWebOnly":false})"));

    Future<std::vector<QuickTool>> loaded = preferences.load();
    scheduler.runUntilIdle();
    EXPECT_EQ(loaded.value(), tools);
    EXPECT_EQ(store.callCount(PreferencesOperation::Set), 1U);
}

TEST_F(QuickToolPreferencesTest, MergeThatAsksForASaveWritesBack) {
    (void)store.backing().setString(std::string(kHomeToolsConfigKey),
                                    R"([{"id":"nda_builder","isVisible":true,"order":3}])");
    store.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Hang);
    Future<std::vector<QuickTool>> loaded = preferences.load();
    scheduler.runUntilIdle();
    EXPECT_FALSE(loaded.isReady());  // waits for the write
    EXPECT_EQ(store.releaseHung(), 1U);
    scheduler.runUntilIdle();
    ASSERT_TRUE(loaded.hasValue());
    EXPECT_TRUE(toolNamed(loaded.value(), "contracts").isVisible);
    const nlohmann::json written = nlohmann::json::parse(stored().value());
    EXPECT_EQ(written.size(), 56U);  // the merged list replaced the old entries
}

TEST_F(QuickToolPreferencesTest, FailuresFallBackToTheDefaults) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"text that is not JSON",
         [&] { (void)store.backing().setString(std::string(kHomeToolsConfigKey), "[{broken"); }},
        {"a value of the wrong type",
         [&] { (void)store.backing().setString(std::string(kHomeToolsConfigKey), R"([{"id":"scan","order":"1"}])"); }},
        {"stored as another preference type",
         [&] { (void)store.backing().setBool(std::string(kHomeToolsConfigKey), true); }},
        {"the store fails to read", [&] { store.setBehaviour(PreferencesOperation::Get, FakeBehaviour::Fail); }},
        {"the write-back fails",
         [&] {
             (void)store.backing().setString(std::string(kHomeToolsConfigKey),
                                             R"([{"id":"rental_creator","isVisible":true,"order":1}])");
             store.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.setAllBehaviours(FakeBehaviour::Succeed);
        (void)store.backing().clear();
        scheduler.runUntilIdle();
        c.arrange();
        scheduler.runUntilIdle();
        Future<std::vector<QuickTool>> loaded = preferences.load();
        scheduler.runUntilIdle();
        ASSERT_TRUE(loaded.hasValue());
        EXPECT_EQ(loaded.value(), defaultQuickTools());
    }
}

}  // namespace
}  // namespace quorvel::navigation
