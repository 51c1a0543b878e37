#include "core/platform/rich_clipboard_writer.h"

#include <memory>

#include "channels/method_channel.h"
#include "channels/method_result_functions.h"
#include "clipboard/cf_html.h"

namespace quorvel {

RichClipboardWriter::RichClipboardWriter(channels::BinaryMessenger& messenger, Scheduler& scheduler,
                                         PlainTextClipboard plainText)
    : messenger_(messenger), scheduler_(scheduler), plainText_(std::move(plainText)) {}

channels::EncodableValue RichClipboardWriter::nativePayload(const std::string& html, const std::string& plainText) {
    return channels::EncodableValue(channels::EncodableMap{
        {channels::EncodableValue("html"), channels::EncodableValue(clipboard::cfHtml(html))},
        {channels::EncodableValue("text"), channels::EncodableValue(plainText)},
    });
}

Future<RichCopyOutcome> RichClipboardWriter::write(const std::string& html, const std::string& plainText) const {
    Future<bool> placed = makeReadyFuture(scheduler_, false);
    if (supported()) {
        auto promise = std::make_shared<Promise<bool>>(scheduler_);
        placed = promise->future().timeout(kNativeTimeout, false);
        try {
            channels::MethodChannel channel(messenger_, kChannelName);
            // A missing handler, a platform error or silence all fall back to plain text.
            channel.invokeMethod(
                "setHtml", nativePayload(html, plainText),
                std::make_unique<channels::MethodResultFunctions>(
                    [promise](const channels::EncodableValue& answer) {
                        const bool* ok = answer.getIf<bool>();
                        promise->trySetValue(ok != nullptr && *ok);
                    },
                    [promise](const std::string&, const std::string&, const channels::EncodableValue&) {
                        promise->trySetValue(false);
                    },
                    [promise] { promise->trySetValue(false); }));
        } catch (...) {
            return makeFailedFuture<RichCopyOutcome>(scheduler_, std::current_exception());
        }
    }
    auto setPlainText = plainText_;
    return placed.then([setPlainText, plainText](bool rich) {
        if (rich) {
            return RichCopyOutcome::rich;
        }
        if (setPlainText) {
            setPlainText(plainText);
        }
        return RichCopyOutcome::plainOnly;
    });
}

}  // namespace quorvel
