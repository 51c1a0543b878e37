#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "channels/encodable_value.h"
#include "core/async/future.h"

namespace quorvel::channels {
class BinaryMessenger;
}

namespace quorvel {

enum class RichCopyOutcome {
    rich,       // HTML and plain text were placed
    plainOnly,  // only the plain text was placed
};

// Puts formatted text on the clipboard through the runner, so that word processors and mail
// programs paste headings, lists and emphasis. When the runner cannot, the plain text is still
// placed and the caller learns that formatting was not kept.
class RichClipboardWriter {
public:
    static constexpr const char* kChannelName = "com.quorvel.app/rich_clipboard";
    static constexpr std::chrono::seconds kNativeTimeout{3};

    using PlainTextClipboard = std::function<void(const std::string& text)>;

    RichClipboardWriter(channels::BinaryMessenger& messenger, Scheduler& scheduler, PlainTextClipboard plainText);

    // Fails only with an unexpected error of the channel.
    Future<RichCopyOutcome> write(const std::string& html, const std::string& plainText) const;

    // True on the desktop platforms, which is every platform this application builds for.
    static bool supported() { return true; }

    // The arguments of "setHtml": the fragment wrapped into the clipboard's HTML format, and the text.
    static channels::EncodableValue nativePayload(const std::string& html, const std::string& plainText);

private:
    channels::BinaryMessenger& messenger_;
    Scheduler& scheduler_;
    PlainTextClipboard plainText_;
};

}  // namespace quorvel
