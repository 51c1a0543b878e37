#include "core/failures/assistant_handoff_channel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/in_process_messenger.h"
#include "channels/method_result_functions.h"
#include "core/async/manual_scheduler.h"

namespace quorvel {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;

class AssistantHandoffChannelTest : public ::testing::Test {
protected:
    // Sends a call from the host's side; returns how it was answered ("success" or "other").
    std::shared_ptr<std::string> send(const std::string& method, EncodableValue arguments) {
        auto answer = std::make_shared<std::string>("none");
        host.invokeMethod(method, std::move(arguments),
                          std::make_unique<channels::MethodResultFunctions>(
                              [answer](const EncodableValue&) { *answer = "success"; },
                              [answer](const std::string&, const std::string&, const EncodableValue&) {
                                  *answer = "error";
                              },
                              [answer] { *answer = "notImplemented"; }));
        return answer;
    }

    ManualScheduler scheduler;
    channels::InProcessMessengerPair pair{scheduler};
    channels::MethodChannel host{pair.host(), kAssistantHandoffChannel};
};

TEST_F(AssistantHandoffChannelTest, QueuesEveryCallUntilTakenAndAnswersAtOnce) {
    AssistantHandoffChannel channel(pair.module(), scheduler);
    int arrivals = 0;
    Subscription subscription = channel.arrivals().listen([&](const std::monostate&) { ++arrivals; });

    const auto first = send("openAssistant", EncodableMap{{EncodableValue("prompt"), EncodableValue("Sum up")}});
    const auto second = send("runTask", EncodableValue("translate"));
    scheduler.runUntilIdle();

    EXPECT_EQ(*first, "success");
    EXPECT_EQ(*second, "success");
    EXPECT_EQ(arrivals, 2);
    const std::vector<AssistantHandoffRequest> taken = channel.takePending();
    ASSERT_EQ(taken.size(), 2U);
    EXPECT_EQ(taken[0].method, "openAssistant");
    EXPECT_EQ(taken[1].arguments, EncodableValue("translate"));
    EXPECT_EQ(channel.pendingCount(), 0U);
}

TEST_F(AssistantHandoffChannelTest, KeepsOnlyTheNewestRequestsWhileNobodyTakesThem) {
    AssistantHandoffChannel channel(pair.module(), scheduler);
    for (std::size_t i = 0; i < kMaxPendingAssistantHandoffs + 3; ++i) {
        send("request", EncodableValue(std::to_string(i)));
    }
    scheduler.runUntilIdle();

    const std::vector<AssistantHandoffRequest> taken = channel.takePending();
    ASSERT_EQ(taken.size(), kMaxPendingAssistantHandoffs);
    EXPECT_EQ(taken.front().arguments, EncodableValue("3"));
    EXPECT_EQ(taken.back().arguments, EncodableValue(std::to_string(kMaxPendingAssistantHandoffs + 2)));
}

TEST_F(AssistantHandoffChannelTest, GoneChannelNoLongerAnswers) {
    { AssistantHandoffChannel channel(pair.module(), scheduler); }
    const auto answer = send("request", EncodableValue());
    scheduler.runUntilIdle();
    EXPECT_EQ(*answer, "notImplemented");
}

TEST(AssistantHandoffSharedTest, OneChannelPerProcess) {
    // The process's channel is never destroyed; its messenger and scheduler live as long.
    static ManualScheduler scheduler;
    static channels::InProcessMessengerPair pair{scheduler};
    EXPECT_THROW(static_cast<void>(assistantHandoffChannel()), std::logic_error);
    AssistantHandoffChannel& installed = AssistantHandoffChannel::installShared(pair.module(), scheduler);
    EXPECT_EQ(&assistantHandoffChannel(), &installed);
    EXPECT_THROW(AssistantHandoffChannel::installShared(pair.module(), scheduler), std::logic_error);
}

}  // namespace
}  // namespace quorvel
