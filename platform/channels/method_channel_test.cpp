#include "channels/method_channel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/codec_exception.h"
#include "channels/fake_scheduler.h"
#include "channels/in_process_messenger.h"
#include "channels/method_codec.h"
#include "channels/method_result_functions.h"
#include "channels/wire_format.h"

namespace quorvel::channels {
namespace {

// Collects every answer a result receives, in the same shape as a decoded envelope.
std::unique_ptr<MethodResult> recordInto(std::vector<MethodReply>& answers) {
    return std::make_unique<MethodResultFunctions>(
        [&answers](const EncodableValue& result) { answers.push_back(MethodSuccess{result}); },
        [&answers](const std::string& code, const std::string& message, const EncodableValue& details) {
            answers.push_back(MethodError{code, message, details, ""});
        },
        [&answers] { answers.push_back(MethodNotImplemented{}); });
}

std::string describe(const MethodReply& reply) {
    if (const auto* success = std::get_if<MethodSuccess>(&reply)) {
        return "success " + success->result.toDebugString();
    }
    if (const auto* error = std::get_if<MethodError>(&reply)) {
        return "error " + error->code + " '" + error->message + "' " + error->details.toDebugString();
    }
    return "not implemented";
}

std::string describe(const std::vector<MethodReply>& replies) {
    std::string text;
    for (const auto& reply : replies) {
        text += "[" + describe(reply) + "]";
    }
    return text;
}

EncodableValue tooDeep() {
    EncodableValue value;
    for (int i = 0; i <= kMaxNestingDepth; ++i) {
        value = EncodableList{value};
    }
    return value;
}

class MethodChannelTest : public ::testing::Test {
protected:
    testing::FakeScheduler scheduler;
    InProcessMessengerPair pair{scheduler};
    MethodChannel runner{pair.host(), "quorvel/test"};
    MethodChannel module{pair.module(), "quorvel/test"};
};

TEST_F(MethodChannelTest, HandlerAnswersReachTheCaller) {
    std::vector<MethodCall> calls;
    module.setMethodCallHandler([&](const MethodCall& call, std::unique_ptr<MethodResult> result) {
        calls.push_back(call);
        if (call.method == "add") {
            const EncodableMap& args = call.arguments.get<EncodableMap>();
            result->success(*findKey(args, "a")->longValue() + *findKey(args, "b")->longValue());
        } else if (call.method == "fail") {
            result->error("bad_input", "no such file", EncodableMap{{"path", "/x"}});
        } else if (call.method == "failPlain") {
            result->error("bad_input");
        } else if (call.method == "drop") {
            // Destroyed unanswered.
        } else {
            result->notImplemented();
        }
    });

    std::vector<MethodReply> answers;
    runner.invokeMethod("add", EncodableMap{{"a", 2}, {"b", std::int64_t{40}}}, recordInto(answers));
    runner.invokeMethod("fail", EncodableValue(), recordInto(answers));
    runner.invokeMethod("failPlain", EncodableValue(), recordInto(answers));
    runner.invokeMethod("unknown", "x", recordInto(answers));
    runner.invokeMethod("drop", EncodableValue(), recordInto(answers));
    EXPECT_TRUE(answers.empty());
    scheduler.runUntilIdle();

    ASSERT_EQ(calls.size(), 5u);
    EXPECT_TRUE(calls[3] == (MethodCall{"unknown", "x"}));
    const std::vector<MethodReply> expected = {
        MethodSuccess{std::int64_t{42}},
        MethodError{"bad_input", "no such file", EncodableMap{{"path", "/x"}}, ""},
        MethodError{"bad_input", "", EncodableValue(), ""},
        MethodNotImplemented{},
        MethodNotImplemented{},
    };
    EXPECT_TRUE(answers == expected) << describe(answers);
}

TEST_F(MethodChannelTest, WithoutHandlerCallsAreNotImplemented) {
    std::vector<MethodReply> answers;
    runner.invokeMethod("anything", EncodableValue(), recordInto(answers));
    module.setMethodCallHandler([](const MethodCall&, std::unique_ptr<MethodResult> result) { result->success(); });
    module.setMethodCallHandler({});
    runner.invokeMethod("anything", EncodableValue(), recordInto(answers));
    scheduler.runUntilIdle();
    EXPECT_TRUE(answers == (std::vector<MethodReply>{MethodNotImplemented{}, MethodNotImplemented{}}))
        << describe(answers);
}

TEST_F(MethodChannelTest, OnlyTheFirstAnswerCounts) {
    module.setMethodCallHandler([](const MethodCall&, std::unique_ptr<MethodResult> result) {
        result->success(1);
        result->error("late");
        result->notImplemented();
        EXPECT_TRUE(result->answered());
    });
    std::vector<MethodReply> answers;
    runner.invokeMethod("m", EncodableValue(), recordInto(answers));
    scheduler.runUntilIdle();
    EXPECT_TRUE(answers == (std::vector<MethodReply>{MethodSuccess{1}})) << describe(answers);
}

TEST_F(MethodChannelTest, HandlerMayAnswerLaterAndTheCallingChannelMayBeGone) {
    std::unique_ptr<MethodResult> kept;
    module.setMethodCallHandler(
        [&](const MethodCall&, std::unique_ptr<MethodResult> result) { kept = std::move(result); });
    std::vector<MethodReply> answers;
    {
        MethodChannel shortLived(pair.host(), "quorvel/test");
        shortLived.invokeMethod("m", EncodableValue(), recordInto(answers));
    }
    scheduler.runUntilIdle();
    ASSERT_NE(kept, nullptr);
    kept->success("done");
    scheduler.runUntilIdle();
    EXPECT_TRUE(answers == (std::vector<MethodReply>{MethodSuccess{"done"}})) << describe(answers);
}

TEST_F(MethodChannelTest, CallWithoutResultStillRuns) {
    std::vector<std::string> methods;
    module.setMethodCallHandler([&](const MethodCall& call, std::unique_ptr<MethodResult> result) {
        methods.push_back(call.method);
        result->success();
    });
    runner.invokeMethod("fireAndForget");
    scheduler.runUntilIdle();
    EXPECT_EQ(methods, std::vector<std::string>{"fireAndForget"});
}

TEST_F(MethodChannelTest, UndecodableCallIsAnsweredWithDecodeError) {
    int calls = 0;
    module.setMethodCallHandler([&](const MethodCall&, std::unique_ptr<MethodResult>) { ++calls; });
    std::optional<MethodReply> reply;
    // A method name that is a number.
    pair.host().send("quorvel/test", {0x03, 0x01, 0x00, 0x00, 0x00, 0x00}, [&](std::vector<std::uint8_t> bytes) {
        reply = StandardMethodCodec::decodeEnvelope(bytes);
    });
    scheduler.runUntilIdle();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(reply.has_value());
    const auto* error = std::get_if<MethodError>(&*reply);
    ASSERT_NE(error, nullptr) << describe(*reply);
    EXPECT_EQ(error->code, MethodChannel::kDecodeErrorCode);
    EXPECT_NE(error->message.find("method name"), std::string::npos) << error->message;
}

TEST_F(MethodChannelTest, UndecodableReplyReachesTheCallerAsDecodeError) {
    pair.module().setMessageHandler("quorvel/test",
                                    [](std::vector<std::uint8_t>, BinaryReply reply) { reply({0x02, 0x00}); });
    std::vector<MethodReply> answers;
    runner.invokeMethod("m", EncodableValue(), recordInto(answers));
    scheduler.runUntilIdle();
    ASSERT_EQ(answers.size(), 1u);
    const auto* error = std::get_if<MethodError>(&answers[0]);
    ASSERT_NE(error, nullptr) << describe(answers);
    EXPECT_EQ(error->code, MethodChannel::kDecodeErrorCode);
}

TEST_F(MethodChannelTest, UnencodableAnswerIsSentAsEncodeError) {
    module.setMethodCallHandler([](const MethodCall& call, std::unique_ptr<MethodResult> result) {
        if (call.method == "success") {
            result->success(tooDeep());
        } else {
            result->error("E", "details too deep", tooDeep());
        }
    });
    std::vector<MethodReply> answers;
    runner.invokeMethod("success", EncodableValue(), recordInto(answers));
    runner.invokeMethod("error", EncodableValue(), recordInto(answers));
    scheduler.runUntilIdle();
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& answer : answers) {
        const auto* error = std::get_if<MethodError>(&answer);
        ASSERT_NE(error, nullptr) << describe(answer);
        EXPECT_EQ(error->code, MethodChannel::kEncodeErrorCode);
    }
}

TEST_F(MethodChannelTest, UnencodableArgumentsThrowAtOnce) {
    int handled = 0;
    module.setMethodCallHandler([&](const MethodCall&, std::unique_ptr<MethodResult>) { ++handled; });
    EXPECT_THROW(runner.invokeMethod("m", tooDeep()), CodecException);
    scheduler.runUntilIdle();
    EXPECT_EQ(handled, 0);
}

TEST_F(MethodChannelTest, PendingResultsAnswerNotImplementedWhenTheCallerEndGoes) {
    std::unique_ptr<MethodResult> kept;
    module.setMethodCallHandler(
        [&](const MethodCall&, std::unique_ptr<MethodResult> result) { kept = std::move(result); });
    std::vector<MethodReply> answers;
    runner.invokeMethod("m", EncodableValue(), recordInto(answers));
    scheduler.runUntilIdle();
    pair.destroyHost();
    EXPECT_TRUE(answers == (std::vector<MethodReply>{MethodNotImplemented{}})) << describe(answers);
    kept.reset();
    scheduler.runUntilIdle();
    EXPECT_EQ(answers.size(), 1u);
}

TEST(MethodResultFunctions, DestroyedUnansweredAnswersNotImplementedOnce) {
    std::vector<MethodReply> answers;
    recordInto(answers).reset();
    auto answered = recordInto(answers);
    answered->success(1);
    answered.reset();
    EXPECT_TRUE(answers == (std::vector<MethodReply>{MethodNotImplemented{}, MethodSuccess{1}})) << describe(answers);
}

}  // namespace
}  // namespace quorvel::channels
