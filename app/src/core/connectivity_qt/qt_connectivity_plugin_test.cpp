#include "core/connectivity_qt/qt_connectivity_plugin.h"

#include "core/async/manual_scheduler.h"

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ConnectionKindsForReachabilityTest, MapsEveryReachability) {
    EXPECT_THAT(connectionKindsForReachability(QtReachability::unknown), IsEmpty());
    EXPECT_THAT(connectionKindsForReachability(QtReachability::disconnected), ElementsAre(ConnectionKind::none));
    EXPECT_THAT(connectionKindsForReachability(QtReachability::local), ElementsAre(ConnectionKind::other));
    EXPECT_THAT(connectionKindsForReachability(QtReachability::site), ElementsAre(ConnectionKind::other));
    EXPECT_THAT(connectionKindsForReachability(QtReachability::online), ElementsAre(ConnectionKind::other));
}

// Whatever this machine offers (a NetworkManager backend or none), a check answers at once
// with a report the service understands.
TEST(QtConnectivityPluginTest, AnswersAtOnceWithOrWithoutABackend) {
    static int argc = 1;
    static char name[] = "quorvel_core_connectivity_qt_test";
    static char* argv[] = {name, nullptr};
    const auto app = std::make_unique<QCoreApplication>(argc, argv);
    ManualScheduler scheduler;
    QtConnectivityPlugin plugin(scheduler);

    const auto answer = plugin.checkConnectivity();
    ASSERT_TRUE(answer.isReady());
    const ConnectionKinds kinds = answer.value();
    if (!plugin.hasBackend()) {
        EXPECT_THAT(kinds, IsEmpty());
    }
    EXPECT_LE(kinds.size(), 1U);
    EXPECT_TRUE(plugin.connectivityChanges().valid());
}

}  // namespace
}  // namespace quorvel
