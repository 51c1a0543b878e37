#include "channel_handlers.h"

#include "channel_arguments.h"

namespace quorvel::runner {

channels::EncodableValue toEncodableList(const std::vector<std::string>& texts) {
    channels::EncodableList list;
    list.reserve(texts.size());
    for (const auto& text : texts) {
        list.emplace_back(text);
    }
    return channels::EncodableValue(std::move(list));
}

void handleFontsCall(const DesktopServices& services, const channels::MethodCall& call, ResultPtr result) {
    if (call.method == "availableFamilies") {
        result->success(toEncodableList(services.fontFamilies()));
        return;
    }
    result->notImplemented();
}

void handleRichClipboardCall(const DesktopServices& services, const channels::MethodCall& call, ResultPtr result) {
    if (call.method == "setHtml") {
        const auto html = readTextArgument(call, "html");
        const auto text = readTextArgument(call, "text");
        if (!html || !text) {
            result->error(kArgsErrorCode, "html and text required");
            return;
        }
        result->success(channels::EncodableValue(services.writeClipboard(*html, *text)));
        return;
    }
    if (call.method == "getHtml") {
        const auto html = services.readClipboardHtml();
        result->success(html ? channels::EncodableValue(*html) : channels::EncodableValue());
        return;
    }
    result->notImplemented();
}

void handleFileOpsCall(const DesktopServices& services, const channels::MethodCall& call, ResultPtr result) {
    if (call.method == "openWithDialog" || call.method == "defaultApp") {
        const auto path = readPathArgument(call);
        if (!path) {
            result->error(kArgsErrorCode, "path required");
            return;
        }
        if (call.method == "openWithDialog") {
            result->success(channels::EncodableValue(services.openWithDialog(*path)));
            return;
        }
        const std::string name = services.friendlyAppName(*path);
        result->success(name.empty() ? channels::EncodableValue() : channels::EncodableValue(name));
        return;
    }
    result->notImplemented();
}

}  // namespace quorvel::runner
