#include "channels/in_process_messenger.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "channels/fake_scheduler.h"

namespace quorvel::channels {
namespace {

using Bytes = std::vector<std::uint8_t>;

class InProcessMessengerTest : public ::testing::Test {
protected:
    // Returns a reply callable that appends what it receives to `replies`.
    static BinaryReply recordInto(std::vector<Bytes>& replies) {
        return [&replies](Bytes reply) { replies.push_back(std::move(reply)); };
    }

    // A handler that answers every message with its own bytes plus `suffix`.
    static BinaryMessageHandler echo(std::uint8_t suffix) {
        return [suffix](Bytes message, BinaryReply reply) {
            message.push_back(suffix);
            reply(std::move(message));
        };
    }

    testing::FakeScheduler scheduler;
    InProcessMessengerPair pair{scheduler};
};

TEST_F(InProcessMessengerTest, DeliversThroughTheSchedulerNeverInsideSend) {
    std::vector<Bytes> received;
    pair.module().setMessageHandler("c", [&](Bytes message, BinaryReply reply) {
        received.push_back(message);
        reply({9});
    });
    std::vector<Bytes> replies;
    pair.host().send("c", {1, 2}, recordInto(replies));
    EXPECT_TRUE(received.empty());

    ASSERT_TRUE(scheduler.runOne());
    EXPECT_EQ(received, (std::vector<Bytes>{{1, 2}}));
    // The reply is queued too, not handed over from inside the handler.
    EXPECT_TRUE(replies.empty());

    scheduler.runUntilIdle();
    EXPECT_EQ(replies, (std::vector<Bytes>{{9}}));
}

TEST_F(InProcessMessengerTest, WorksInBothDirectionsAndKeepsChannelsApart) {
    pair.host().setMessageHandler("a", echo('h'));
    pair.module().setMessageHandler("a", echo('m'));
    pair.module().setMessageHandler("b", echo('b'));
    std::vector<Bytes> replies;
    pair.module().send("a", {1}, recordInto(replies));
    pair.host().send("a", {2}, recordInto(replies));
    pair.host().send("b", {3}, recordInto(replies));
    scheduler.runUntilIdle();
    EXPECT_EQ(replies, (std::vector<Bytes>{{1, 'h'}, {2, 'm'}, {3, 'b'}}));
}

TEST_F(InProcessMessengerTest, MessagesAndRepliesKeepSendOrder) {
    std::vector<int> handled;
    pair.module().setMessageHandler("c", [&](Bytes message, BinaryReply reply) {
        handled.push_back(message.at(0));
        reply(std::move(message));
    });
    std::vector<Bytes> replies;
    for (std::uint8_t i = 0; i < 5; ++i) {
        pair.host().send("c", {i}, recordInto(replies));
    }
    // Without a handler the empty answer queues behind the others.
    pair.host().send("nobody", {5}, recordInto(replies));
    scheduler.runUntilIdle();
    EXPECT_EQ(handled, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(replies, (std::vector<Bytes>{{0}, {1}, {2}, {3}, {4}, {}}));
}

TEST_F(InProcessMessengerTest, ChannelWithoutHandlerGetsAPostedEmptyReply) {
    std::vector<Bytes> replies;
    pair.host().send("nobody", {1}, recordInto(replies));
    scheduler.runOne();
    EXPECT_TRUE(replies.empty());
    scheduler.runUntilIdle();
    EXPECT_EQ(replies, (std::vector<Bytes>{{}}));
}

TEST_F(InProcessMessengerTest, RemovedHandlerNoLongerReceives) {
    int calls = 0;
    pair.module().setMessageHandler("c", [&](Bytes, BinaryReply reply) {
        ++calls;
        reply({1});
    });
    pair.module().setMessageHandler("c", {});
    std::vector<Bytes> replies;
    pair.host().send("c", {1}, recordInto(replies));
    scheduler.runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(replies, (std::vector<Bytes>{{}}));
}

TEST_F(InProcessMessengerTest, HandlerMayRemoveItselfWhileRunning) {
    int calls = 0;
    pair.module().setMessageHandler("c", [&](Bytes, BinaryReply reply) {
        ++calls;
        pair.module().setMessageHandler("c", {});
        reply({1});
    });
    std::vector<Bytes> replies;
    pair.host().send("c", {}, recordInto(replies));
    pair.host().send("c", {}, recordInto(replies));
    scheduler.runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(replies, (std::vector<Bytes>{{1}, {}}));
}

TEST_F(InProcessMessengerTest, OnlyTheFirstAnswerCounts) {
    pair.module().setMessageHandler("c", [](Bytes, BinaryReply reply) {
        reply({1});
        reply({2});
    });
    std::vector<Bytes> replies;
    pair.host().send("c", {}, recordInto(replies));
    scheduler.runUntilIdle();
    EXPECT_EQ(replies, (std::vector<Bytes>{{1}}));
}

TEST_F(InProcessMessengerTest, HandlerMayAnswerLater) {
    std::optional<BinaryReply> kept;
    pair.module().setMessageHandler("c", [&](Bytes, BinaryReply reply) { kept = std::move(reply); });
    std::vector<Bytes> replies;
    pair.host().send("c", {}, recordInto(replies));
    scheduler.runUntilIdle();
    EXPECT_TRUE(replies.empty());
    (*kept)({7});
    scheduler.runUntilIdle();
    EXPECT_EQ(replies, (std::vector<Bytes>{{7}}));
}

TEST_F(InProcessMessengerTest, ReplyDroppedUnansweredAnswersEmpty) {
    std::optional<BinaryReply> kept;
    pair.module().setMessageHandler("c", [&](Bytes, BinaryReply reply) { kept = std::move(reply); });
    std::vector<Bytes> replies;
    pair.host().send("c", {}, recordInto(replies));
    scheduler.runUntilIdle();
    kept.reset();
    scheduler.runUntilIdle();
    EXPECT_EQ(replies, (std::vector<Bytes>{{}}));
}

TEST_F(InProcessMessengerTest, SendWithoutReplyStillReachesTheHandler) {
    int calls = 0;
    pair.module().setMessageHandler("c", [&](Bytes, BinaryReply reply) {
        ++calls;
        reply({1});
    });
    pair.host().send("c", {});
    scheduler.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST_F(InProcessMessengerTest, MessagesToADestroyedEndGetEmptyReplies) {
    int calls = 0;
    pair.module().setMessageHandler("c", [&](Bytes, BinaryReply reply) {
        ++calls;
        reply({1});
    });
    std::vector<Bytes> replies;
    pair.host().send("c", {}, recordInto(replies));  // queued before the end goes away
    pair.destroyModule();
    pair.host().send("c", {}, recordInto(replies));
    scheduler.runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(replies, (std::vector<Bytes>{{}, {}}));
    EXPECT_THROW(pair.module(), std::logic_error);
}

TEST_F(InProcessMessengerTest, DestroyedSenderDropsItsPendingRepliesAtOnce) {
    std::optional<BinaryReply> kept;
    pair.module().setMessageHandler("c", [&](Bytes, BinaryReply reply) { kept = std::move(reply); });
    auto sentinel = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = sentinel;
    int replies = 0;
    pair.host().send("c", {}, [sentinel = std::move(sentinel), &replies](Bytes) { ++replies; });
    scheduler.runUntilIdle();

    pair.destroyHost();
    // The callback (possibly code of an unloaded library) is gone, not merely unreachable.
    EXPECT_TRUE(watch.expired());
    (*kept)({1});
    kept.reset();
    scheduler.runUntilIdle();
    EXPECT_EQ(replies, 0);
}

TEST_F(InProcessMessengerTest, DestroyedEndDropsItsHandlersAtOnce) {
    auto sentinel = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = sentinel;
    pair.module().setMessageHandler("c", [sentinel = std::move(sentinel)](Bytes, BinaryReply) {});
    pair.destroyModule();
    EXPECT_TRUE(watch.expired());
}

TEST(InProcessMessengerPairLifetime, QueuedWorkIsHarmlessAfterThePairIsGone) {
    testing::FakeScheduler scheduler;
    std::optional<BinaryReply> kept;
    int replies = 0;
    {
        InProcessMessengerPair pair(scheduler);
        pair.module().setMessageHandler("c", [&](Bytes, BinaryReply reply) { kept = std::move(reply); });
        pair.host().send("c", {}, [&](Bytes) { ++replies; });
        scheduler.runUntilIdle();
        pair.host().send("c", {}, [&](Bytes) { ++replies; });
        pair.module().send("c", {}, [&](Bytes) { ++replies; });
        EXPECT_GT(scheduler.pendingCount(), 0u);
    }
    scheduler.runUntilIdle();
    (*kept)({1});
    kept.reset();
    scheduler.runUntilIdle();
    EXPECT_EQ(replies, 0);
}

}  // namespace
}  // namespace quorvel::channels
