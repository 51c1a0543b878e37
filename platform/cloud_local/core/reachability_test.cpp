#include "cloud_local/core/reachability.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::cloud_local {
namespace {

TEST(ReachabilityTest, TellsListenersOnlyOfChanges) {
    Reachability reachability;
    std::vector<bool> heard;
    const auto id = reachability.addListener([&](bool unreachable) { heard.push_back(unreachable); });
    reachability.setUnreachable(false);
    reachability.setUnreachable(true);
    reachability.setUnreachable(true);
    reachability.setUnreachable(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    reachability.removeListener(id);
    reachability.setUnreachable(true);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(ReachabilityTest, ListenerMayRemoveItselfWhileCalled) {
    Reachability reachability;
    int calls = 0;
    Reachability::ListenerId id = 0;
    id = reachability.addListener([&](bool) {
        ++calls;
        reachability.removeListener(id);
    });
    reachability.setUnreachable(true);
    reachability.setUnreachable(false);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quorvel::cloud_local
