#include "core/platform/rich_clipboard_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "channels/in_process_messenger.h"
#include "channels/method_channel.h"
#include "clipboard/cf_html.h"
#include "core/async/manual_scheduler.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using channels::EncodableValue;

class RichClipboardWriterTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    channels::InProcessMessengerPair messengers{scheduler};
    channels::MethodChannel runnerSide{messengers.host(), RichClipboardWriter::kChannelName};
    std::optional<std::string> plainText;
    RichClipboardWriter writer{messengers.module(), scheduler, [this](const std::string& text) { plainText = text; }};
    std::shared_ptr<channels::MethodResult> heldResult;

    RichCopyOutcome finish(const Future<RichCopyOutcome>& outcome) {
        scheduler.runAll();
        EXPECT_TRUE(outcome.isReady());
        return outcome.value();
    }
};

TEST_F(RichClipboardWriterTest, RunnerAnswers) {
    struct Row {
        const char* name;
        std::function<void(channels::MethodResult&)> answer;
        RichCopyOutcome expected;
    };
    const Row rows[] = {
        {"true", [](channels::MethodResult& r) { r.success(EncodableValue(true)); }, RichCopyOutcome::rich},
        {"false", [](channels::MethodResult& r) { r.success(EncodableValue(false)); }, RichCopyOutcome::plainOnly},
        {"nothing", [](channels::MethodResult& r) { r.success(); }, RichCopyOutcome::plainOnly},
        {"platform error", [](channels::MethodResult& r) { r.error("args", "html and text required"); },
         RichCopyOutcome::plainOnly},
        {"not implemented", [](channels::MethodResult& r) { r.notImplemented(); }, RichCopyOutcome::plainOnly},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        plainText.reset();
        std::optional<channels::MethodCall> received;
        runnerSide.setMethodCallHandler(
            [&](const channels::MethodCall& call, std::unique_ptr<channels::MethodResult> result) {
                received = call;
                row.answer(*result);
            });
        EXPECT_EQ(finish(writer.write("<b>x</b>", "x")), row.expected);
        ASSERT_TRUE(received);
        EXPECT_EQ(received->method, "setHtml");
        EXPECT_EQ(received->arguments, RichClipboardWriter::nativePayload("<b>x</b>", "x"));
        EXPECT_EQ(plainText.has_value(), row.expected == RichCopyOutcome::plainOnly);
    }
}

TEST_F(RichClipboardWriterTest, RunnerWithoutTheChannelFallsBackToPlainText) {
    EXPECT_EQ(finish(writer.write("<b>x</b>", "x")), RichCopyOutcome::plainOnly);
    EXPECT_EQ(plainText, "x");
}

TEST_F(RichClipboardWriterTest, SilentRunnerTimesOutAfterThreeSeconds) {
    runnerSide.setMethodCallHandler([this](const channels::MethodCall&, std::unique_ptr<channels::MethodResult> result) {
        heldResult = std::move(result);  // never answered in time
    });
    const auto outcome = writer.write("<p>late</p>", "late");
    scheduler.advance(2999ms);
    EXPECT_FALSE(outcome.isReady());
    scheduler.advance(1ms);
    ASSERT_TRUE(outcome.isReady());
    EXPECT_EQ(outcome.value(), RichCopyOutcome::plainOnly);
    EXPECT_EQ(plainText, "late");
    // A late "true" changes nothing.
    heldResult->success(EncodableValue(true));
    scheduler.runAll();
    EXPECT_EQ(outcome.value(), RichCopyOutcome::plainOnly);
}

TEST(RichClipboardWriterPayload, CarriesTheClipboardHtmlFormat) {
    const auto payload = RichClipboardWriter::nativePayload("", "");
    const auto& map = payload.get<channels::EncodableMap>();
    const auto* html = channels::findKey(map, "html");
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->get<std::string>(), clipboard::cfHtml(""));
    EXPECT_NE(html->get<std::string>().find("StartHTML:0000000105\r\nEndHTML:0000000208"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
