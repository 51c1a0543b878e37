#include "core/async/stream.h"

#include "core/async/manual_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StreamTest : public ::testing::Test {
protected:
    // A listener that logs "<name>:<event>", "<name>:error:<what>" and "<name>:done".
    Subscription listenLogged(const Stream<int>& stream, const std::string& name) {
        return stream.listen([this, name](const int& v) { log.push_back(name + ":" + std::to_string(v)); },
                             [this, name](std::exception_ptr e) {
                                 try {
                                     std::rethrow_exception(e);
                                 } catch (const std::exception& ex) {
                                     log.push_back(name + ":error:" + ex.what());
                                 }
                             },
                             [this, name] { log.push_back(name + ":done"); });
    }

    ManualScheduler scheduler;
    StreamController<int> controller{scheduler};
    std::vector<std::string> log;
};

TEST_F(StreamTest, BroadcastsInOrderThroughTheScheduler) {
    Subscription a = listenLogged(controller.stream(), "a");
    Subscription b = listenLogged(controller.stream(), "b");
    controller.add(1);
    controller.add(2);
    EXPECT_THAT(log, IsEmpty());

    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("a:1", "b:1", "a:2", "b:2"));
}

TEST_F(StreamTest, LateListenerGetsOnlyLaterEvents) {
    Subscription early = listenLogged(controller.stream(), "early");
    controller.add(1);
    Subscription late = listenLogged(controller.stream(), "late");  // before delivery, after add
    controller.add(2);
    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("early:1", "early:2", "late:2"));
}

TEST_F(StreamTest, ErrorsAreDeliveredAndTheStreamGoesOn) {
    Subscription a = listenLogged(controller.stream(), "a");
    controller.add(1);
    controller.addError(std::make_exception_ptr(std::runtime_error("oops")));
    controller.add(2);
    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("a:1", "a:error:oops", "a:2"));
}

TEST_F(StreamTest, CancelStopsDeliveryEvenForEventsAlreadyQueued) {
    Subscription a = listenLogged(controller.stream(), "a");
    Subscription b = listenLogged(controller.stream(), "b");
    controller.add(1);
    b.cancel();
    EXPECT_FALSE(b.isAttached());
    {
        Subscription scoped = listenLogged(controller.stream(), "scoped");
    }  // destroyed: cancelled
    controller.add(2);
    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("a:1", "a:2"));
    EXPECT_TRUE(controller.hasListeners());
    a.cancel();
    EXPECT_FALSE(controller.hasListeners());
}

TEST_F(StreamTest, ListenerMayCancelItselfOrAnotherDuringDelivery) {
    Subscription self;
    Subscription victim;
    Subscription killer = controller.stream().listen([&](const int& v) {
        log.push_back("killer:" + std::to_string(v));
        victim.cancel();
    });
    self = controller.stream().listen([&](const int& v) {
        log.push_back("self:" + std::to_string(v));
        self.cancel();
    });
    victim = listenLogged(controller.stream(), "victim");
    controller.add(1);
    controller.add(2);
    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("killer:1", "self:1", "killer:2"));
}

TEST_F(StreamTest, CloseSendsDoneAfterPendingEventsAndRejectsMore) {
    Subscription a = listenLogged(controller.stream(), "a");
    controller.add(1);
    EXPECT_TRUE(controller.close());
    EXPECT_FALSE(controller.close());
    EXPECT_TRUE(controller.isClosed());
    EXPECT_THROW(controller.add(2), std::logic_error);
    EXPECT_THROW(controller.addError(std::make_exception_ptr(std::runtime_error("x"))), std::logic_error);

    Subscription afterClose = listenLogged(controller.stream(), "after");
    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("a:1", "a:done", "after:done"));
}

TEST_F(StreamTest, DestroyingTheControllerClosesTheStream) {
    std::optional<StreamController<int>> local(std::in_place, scheduler);
    Subscription a = listenLogged(local->stream(), "a");
    local->add(5);
    local.reset();
    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("a:5", "a:done"));
}

TEST_F(StreamTest, MapAndWhereDeriveStreams) {
    Subscription evens = listenLogged(controller.stream().where([](int v) { return v % 2 == 0; }), "even");
    Subscription tenfold = listenLogged(controller.stream().map([](int v) {
        if (v == 3) {
            throw std::runtime_error("three");
        }
        return v * 10;
    }),
                                        "x10");
    Stream<std::string> names = controller.stream().map([](int v) { return "n" + std::to_string(v); });
    std::vector<std::string> named;
    Subscription namesSub = names.listen([&](const std::string& s) { named.push_back(s); });

    for (int v : {1, 2, 3, 4}) {
        controller.add(v);
    }
    controller.close();
    scheduler.runUntilIdle();
    EXPECT_THAT(log, ElementsAre("x10:10", "even:2", "x10:20", "x10:error:three", "even:4", "x10:40", "even:done",
                                 "x10:done"));
    EXPECT_THAT(named, ElementsAre("n1", "n2", "n3", "n4"));
}

TEST_F(StreamTest, DroppingTheLastHandleOfADerivedStreamDetachesItFromTheSource) {
    {
        Subscription mapped = controller.stream().map([](int v) { return v; }).listen([](const int&) {});
        EXPECT_TRUE(controller.hasListeners());
    }
    EXPECT_FALSE(controller.hasListeners());
}

TEST_F(StreamTest, InvalidHandlesThrow) {
    const Stream<int> invalid;
    EXPECT_FALSE(invalid.valid());
    EXPECT_THROW((void)invalid.listen([](const int&) {}), std::logic_error);
}

}  // namespace
}  // namespace quorvel
