#include "cloud_local/functions/remote_config_overrides.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace quorvel::cloud_local {
namespace {

namespace fs = std::filesystem;

TEST(RemoteConfigOverridesTest, TextValuesOfAnObjectBecomeOverrides) {
    const auto set = RemoteConfigOverrides::parse(R"({"a": "1", "b": "", "c": true, "d": {"x": "y"}, "e": null})");
    EXPECT_EQ(set.values, (std::map<std::string, std::string>{{"a", "1"}, {"b", ""}}));
    EXPECT_EQ(set.ignored, (std::vector<std::string>{R"(override "c" is not text)", R"(override "d" is not text)",
                                                     R"(override "e" is not text)"}));
}

TEST(RemoteConfigOverridesTest, FilesThatAreNotObjectsAreIgnoredWhole) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    for (const Case& c : {Case{"", "overrides are not valid JSON"}, Case{"{\"a\": ", "overrides are not valid JSON"},
                          Case{"[\"a\"]", "overrides are not a JSON object"},
                          Case{"\"text\"", "overrides are not a JSON object"},
                          Case{"{\"a\": \"\xff\"}", "overrides are not valid JSON"},
                          Case{deep, "overrides nested too deeply"}}) {
        const auto set = RemoteConfigOverrides::parse(c.text);
        EXPECT_TRUE(set.values.empty()) << c.text.substr(0, 20);
        EXPECT_EQ(set.ignored, std::vector<std::string>{c.reason}) << c.text.substr(0, 20);
    }
    // Brackets inside text do not count as nesting.
    EXPECT_EQ(RemoteConfigOverrides::parse("{\"k\": \"" + deep + "\"}").values.at("k"), deep);
}

class RemoteConfigOverridesFileTest : public ::testing::Test {
protected:
    RemoteConfigOverridesFileTest()
        : folder_(fs::temp_directory_path() /
                  ("quorvel_overrides_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(folder_);
    }
    ~RemoteConfigOverridesFileTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path write(const std::string& name, const std::string& text) {
        const fs::path file = folder_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    fs::path folder_;
};

TEST_F(RemoteConfigOverridesFileTest, LoadsAndAppliesAFile) {
    const auto set = RemoteConfigOverrides::load(write("overrides.json", R"({"limit": "5", "beta": "on"})"));
    EXPECT_TRUE(set.ignored.empty());
    cloud::RemoteConfig config;
    config.setDefaults({{"limit", "1"}, {"other", "x"}});
    RemoteConfigOverrides::apply(set, config);
    EXPECT_EQ(config.getInt("limit"), 5);
    EXPECT_TRUE(config.getBool("beta"));
    EXPECT_EQ(config.source("limit"), cloud::ConfigValueSource::overrideValue);
    EXPECT_EQ(config.source("other"), cloud::ConfigValueSource::defaultValue);
}

TEST_F(RemoteConfigOverridesFileTest, MissingFileGivesNothingOddFilesAReason) {
    const auto missing = RemoteConfigOverrides::load(folder_ / "none.json");
    EXPECT_TRUE(missing.values.empty());
    EXPECT_TRUE(missing.ignored.empty());

    const auto directory = RemoteConfigOverrides::load(folder_);
    EXPECT_TRUE(directory.values.empty());
    EXPECT_EQ(directory.ignored.size(), 1U);

    const auto large = RemoteConfigOverrides::load(
        write("large.json", "{\"a\": \"" + std::string(RemoteConfigOverrides::kMaxFileBytes, 'x') + "\"}"));
    EXPECT_TRUE(large.values.empty());
    ASSERT_EQ(large.ignored.size(), 1U);
    EXPECT_NE(large.ignored[0].find("larger than"), std::string::npos);
}

}  // namespace
}  // namespace quorvel::cloud_local
