#include "core/links/deep_link_channel_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/in_process_messenger.h"
#include "channels/method_channel.h"
#include "channels/method_result_functions.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::links {
namespace {

using channels::EncodableList;
using channels::EncodableValue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The runner's end: answers "takePendingLinks" with what waited and can call "onLink".
class DeepLinkChannelSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_.setMethodCallHandler(
            [this](const channels::MethodCall& call, std::unique_ptr<channels::MethodResult> result) {
                ++runnerCalls_;
                if (call.method == "takePendingLinks" && answerPending_) {
                    result->success(pending_);
                    return;
                }
                result->notImplemented();
            });
    }

    void listen() {
        subscription_ = source_->links().listen([this](const LinkUri& link) { received_.push_back(link.text()); });
    }

    // Sends "onLink" from the runner and records how the module answered.
    void sendLink(EncodableValue argument) {
        runner_.invokeMethod("onLink", std::move(argument),
                             std::make_unique<channels::MethodResultFunctions>(
                                 [this](const EncodableValue&) { answers_.push_back("success"); },
                                 [this](const std::string& code, const std::string&, const EncodableValue&) {
                                     answers_.push_back("error " + code);
                                 },
                                 [this] { answers_.push_back("not implemented"); }));
    }

    ManualScheduler scheduler_;
    channels::InProcessMessengerPair pair_{scheduler_};
    channels::MethodChannel runner_{pair_.host(), kDeepLinksChannel};
    std::unique_ptr<DeepLinkChannelSource> source_ = std::make_unique<DeepLinkChannelSource>(pair_.module(), scheduler_);
    EncodableValue pending_;
    bool answerPending_ = true;
    int runnerCalls_ = 0;
    std::vector<std::string> received_;
    std::vector<std::string> answers_;
    Subscription subscription_;
};

TEST_F(DeepLinkChannelSourceTest, PullsWaitingLinksOnceWhenFirstAskedForTheStream) {
    pending_ = EncodableList{EncodableValue("quorvel://settings"), EncodableValue(42),
                             EncodableValue("1bad:scheme"), EncodableValue(""),
                             EncodableValue(std::string(kMaxIncomingLinkBytes + 1, 'a')),
                             EncodableValue("https://quorvel.app/tools/pdf")};
    scheduler_.runUntilIdle();
    EXPECT_EQ(runnerCalls_, 0);

    listen();
    (void)source_->links();
    scheduler_.runUntilIdle();
    EXPECT_EQ(runnerCalls_, 1);
    EXPECT_THAT(received_, ElementsAre("quorvel://settings", "https://quorvel.app/tools/pdf"));
}

TEST_F(DeepLinkChannelSourceTest, NullOrRefusedPullMeansNothingWaited) {
    answerPending_ = false;
    listen();
    scheduler_.runUntilIdle();
    EXPECT_THAT(received_, IsEmpty());

    pending_ = EncodableValue();
    answerPending_ = true;
    auto other = std::make_unique<DeepLinkChannelSource>(pair_.module(), scheduler_);
    source_ = std::move(other);
    listen();
    scheduler_.runUntilIdle();
    EXPECT_THAT(received_, IsEmpty());
}

TEST_F(DeepLinkChannelSourceTest, AnswersOnLinkAndPublishesTheLink) {
    pending_ = EncodableList{};
    listen();
    scheduler_.runUntilIdle();

    sendLink(EncodableValue("quorvel://tools/pdf"));
    sendLink(EncodableValue(7));
    sendLink(EncodableValue("http://[broken"));
    runner_.invokeMethod("somethingElse", {},
                         std::make_unique<channels::MethodResultFunctions>(
                             nullptr, nullptr, [this] { answers_.push_back("not implemented"); }));
    scheduler_.runUntilIdle();
    EXPECT_THAT(answers_, ElementsAre("success", "success", "success", "not implemented"));
    EXPECT_THAT(received_, ElementsAre("quorvel://tools/pdf"));
}

TEST_F(DeepLinkChannelSourceTest, AReplyAfterTheSourceIsGoneIsDropped) {
    pending_ = EncodableList{EncodableValue("quorvel://settings")};
    listen();
    source_.reset();
    scheduler_.runUntilIdle();
    EXPECT_THAT(received_, IsEmpty());

    // The module's handler is gone too.
    sendLink(EncodableValue("quorvel://x"));
    scheduler_.runUntilIdle();
    EXPECT_THAT(answers_, ElementsAre("not implemented"));
}

}  // namespace
}  // namespace quorvel::links
