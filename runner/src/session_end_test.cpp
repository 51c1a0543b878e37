#include "session_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "channels/in_process_messenger.h"
#include "channels/method_channel.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::runner {
namespace {

using namespace std::chrono_literals;

// Moves virtual time through the manual scheduler the way the UI thread would take messages.
class ManualPump final : public MessagePump {
public:
    explicit ManualPump(ManualScheduler& scheduler) : scheduler_(scheduler) {}
    TimePoint now() const override { return scheduler_.now(); }
    bool processOnce(std::chrono::milliseconds maxWait) override {
        if (quitAt_ && scheduler_.now() >= *quitAt_) {
            return false;
        }
        scheduler_.runUntilIdle();
        auto target = scheduler_.now() + maxWait;
        if (const auto next = scheduler_.nextDueTime()) {
            target = std::min(target, std::max(*next, scheduler_.now()));
        }
        scheduler_.advanceTo(target);
        return true;
    }
    std::optional<TimePoint> quitAt_;

private:
    ManualScheduler& scheduler_;
};

class SessionEndTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    channels::InProcessMessengerPair messengers{scheduler};
    channels::MethodChannel runnerSide{messengers.host(), "com.quorvel.app/lifecycle"};
    channels::MethodChannel moduleSide{messengers.module(), "com.quorvel.app/lifecycle"};
    ManualPump pump{scheduler};
    std::optional<channels::MethodCall> received;

    void answerAfter(Scheduler::Duration delay) {
        moduleSide.setMethodCallHandler([this, delay](const channels::MethodCall& call,
                                                      std::unique_ptr<channels::MethodResult> result) {
            received = call;
            auto shared = std::shared_ptr<channels::MethodResult>(std::move(result));
            scheduler.postDelayed(delay, [shared] {
                shared->success(channels::EncodableValue(
                    channels::EncodableMap{{channels::EncodableValue("response"), channels::EncodableValue("exit")}}));
            });
        });
    }
};

TEST_F(SessionEndTest, EndsWhenTheModuleAnswers) {
    answerAfter(1s);
    const auto start = scheduler.now();
    EXPECT_EQ(flushForSessionEnd(&runnerSide, pump), SessionEndOutcome::answered);
    const auto waited = scheduler.now() - start;
    EXPECT_GE(waited, 1s);
    EXPECT_LT(waited, 1s + kSessionEndIdleWait + 1ms);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->method, "requestExit");
    EXPECT_EQ(received->arguments,
              channels::EncodableValue(channels::EncodableMap{
                  {channels::EncodableValue("reason"), channels::EncodableValue("sessionEnd")}}));
}

TEST_F(SessionEndTest, GivesUpAfterTheLimit) {
    answerAfter(10s);
    const auto start = scheduler.now();
    EXPECT_EQ(flushForSessionEnd(&runnerSide, pump), SessionEndOutcome::timedOut);
    EXPECT_EQ(scheduler.now() - start, kSessionEndLimit);
    // The late answer finds its flag alive and changes nothing.
    scheduler.runAll();
}

TEST_F(SessionEndTest, ErrorsAndMissingHandlersEndTheWaitToo) {
    // No handler on the module side: the messenger answers "not implemented".
    EXPECT_EQ(flushForSessionEnd(&runnerSide, pump), SessionEndOutcome::answered);
    EXPECT_LT(scheduler.now() - ManualScheduler::kStartTime, 100ms);
}

TEST_F(SessionEndTest, QuitRequestEndsTheWaitAtOnce) {
    answerAfter(10s);
    pump.quitAt_ = scheduler.now() + 200ms;
    const auto start = scheduler.now();
    EXPECT_EQ(flushForSessionEnd(&runnerSide, pump), SessionEndOutcome::quitRequested);
    EXPECT_LE(scheduler.now() - start, 250ms);
}

TEST(SessionEnd, WithoutAChannelNothingIsAsked) {
    ManualScheduler scheduler;
    ManualPump pump(scheduler);
    EXPECT_EQ(flushForSessionEnd(nullptr, pump), SessionEndOutcome::noChannel);
}

}  // namespace
}  // namespace quorvel::runner
