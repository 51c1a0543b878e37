#include "cloud/remote_config.h"

#include <gtest/gtest.h>

namespace quorvel::cloud {
namespace {

TEST(RemoteConfig, OverridesWinOverFetchedValuesOverDefaults) {
    RemoteConfig config;
    config.setDefaults({{"a", "1"}, {"b", "yes"}, {"c", "2.5"}});
    config.activate({{"a", "2"}});
    config.setOverride("a", "3");
    EXPECT_EQ(config.getInt("a"), 3);
    EXPECT_EQ(config.source("a"), ConfigValueSource::overrideValue);
    config.clearOverride("a");
    EXPECT_EQ(config.getInt("a"), 2);
    EXPECT_EQ(config.source("a"), ConfigValueSource::remoteValue);
    EXPECT_EQ(config.source("b"), ConfigValueSource::defaultValue);
    EXPECT_EQ(config.source("zz"), ConfigValueSource::staticValue);
}

TEST(RemoteConfig, TypedGettersFallBackOnText) {
    RemoteConfig config;
    config.setDefaults({{"on", "ON"}, {"off", "nope"}, {"num", "12x"}, {"dbl", "2.5"}, {"big", "99999999999999999999"}});
    EXPECT_TRUE(config.getBool("on"));
    EXPECT_FALSE(config.getBool("off"));
    EXPECT_FALSE(config.getBool("missing"));
    EXPECT_EQ(config.getInt("num"), 0);
    EXPECT_EQ(config.getInt("big"), 0);
    EXPECT_DOUBLE_EQ(config.getDouble("dbl"), 2.5);
    EXPECT_DOUBLE_EQ(config.getDouble("num"), 0.0);
    EXPECT_EQ(config.getString("missing"), "");
}

}  // namespace
}  // namespace quorvel::cloud
