#include "core/lifecycle/channel_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "channels/channel_exceptions.h"
#include "channels/method_result_functions.h"
#include "core/async/manual_scheduler.h"

namespace quorvel {
namespace {

using channels::EncodableValue;
using channels::MethodCall;
using channels::MethodResult;
using ::testing::ElementsAre;

class ChannelGuardTest : public ::testing::Test {
protected:
    std::unique_ptr<MethodResult> resultInto(std::vector<std::string>& answers) {
        return std::make_unique<channels::MethodResultFunctions>(
            [&answers](const EncodableValue& value) { answers.push_back("success " + value.toDebugString()); },
            [&answers](const std::string& code, const std::string& message, const EncodableValue&) {
                answers.push_back("error " + code + ": " + message);
            },
            [&answers] { answers.push_back("not implemented"); });
    }

    channels::MethodChannel::MethodCallHandler guarded(channels::MethodChannel::MethodCallHandler handler) {
        return guardMethodCallHandler(std::move(handler), [this](std::exception_ptr error, std::optional<std::string>) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                reported_.push_back(e.what());
            }
            return true;
        });
    }

    ManualScheduler scheduler_;
    std::vector<std::string> reported_;
};

TEST_F(ChannelGuardTest, ThrowingHandlerIsReportedAndAnsweredWithAnError) {
    std::vector<std::string> answers;
    auto handler = guarded([](const MethodCall&, std::unique_ptr<MethodResult>) {
        throw std::runtime_error("handler broke");
    });

    handler(MethodCall{"open", {}}, resultInto(answers));

    EXPECT_THAT(reported_, ElementsAre("handler broke"));
    EXPECT_THAT(answers, ElementsAre("error error: handler broke"));
}

TEST_F(ChannelGuardTest, AnswerGivenBeforeTheThrowStands) {
    std::vector<std::string> answers;
    auto handler = guarded([](const MethodCall&, std::unique_ptr<MethodResult> result) {
        result->success(EncodableValue(1));
        throw std::runtime_error("after the answer");
    });

    handler(MethodCall{"open", {}}, resultInto(answers));

    EXPECT_THAT(reported_, ElementsAre("after the answer"));
    EXPECT_THAT(answers, ElementsAre("success 1"));
}

TEST_F(ChannelGuardTest, KeptAndDroppedResultsBehaveAsWithoutTheGuard) {
    std::vector<std::string> answers;
    std::unique_ptr<MethodResult> kept;
    auto keeping = guarded([&kept](const MethodCall&, std::unique_ptr<MethodResult> result) { kept = std::move(result); });
    auto dropping = guarded([](const MethodCall&, std::unique_ptr<MethodResult>) {});

    keeping(MethodCall{"later", {}}, resultInto(answers));
    EXPECT_TRUE(answers.empty());
    kept->error("busy", "try again");
    kept.reset();
    dropping(MethodCall{"never", {}}, resultInto(answers));

    EXPECT_THAT(answers, ElementsAre("error busy: try again", "not implemented"));
    EXPECT_TRUE(reported_.empty());
}

TEST_F(ChannelGuardTest, FutureOutcomesBecomeChannelAnswers) {
    struct Row {
        const char* name;
        Future<EncodableValue> answer;
        std::string expected;
    };
    const Row rows[] = {
        {"value", makeReadyFuture(scheduler_, EncodableValue("done")), R"(success "done")"},
        {"missing handler", makeFailedFuture<EncodableValue>(scheduler_, channels::MissingPluginException("No handler for x")),
         "not implemented"},
        {"channel error", makeFailedFuture<EncodableValue>(scheduler_, channels::PlatformException("args", "path required")),
         "error args: path required"},
        {"any other failure", makeFailedFuture<EncodableValue>(scheduler_, std::runtime_error("disk full")),
         "error error: disk full"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> answers;
        answerMethodCall(row.answer, resultInto(answers));
        scheduler_.runAll();
        EXPECT_THAT(answers, ElementsAre(row.expected));
    }
}

}  // namespace
}  // namespace quorvel
