#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/method_codec.h"
#include "channels/method_result.h"

namespace quorvel::runner {

inline constexpr const char* kOpenFilesChannel = "com.quorvel.app/desktop_open_files";
inline constexpr const char* kFontsChannel = "com.quorvel.app/fonts";
inline constexpr const char* kRichClipboardChannel = "com.quorvel.app/rich_clipboard";
inline constexpr const char* kFileOpsChannel = "quorvel/file_ops";
inline constexpr const char* kLifecycleChannel = "com.quorvel.app/lifecycle";
// Links of our own scheme that a later start forwarded, for the module's deep-link handling.
inline constexpr const char* kDeepLinksChannel = "quorvel/deep_links";

inline constexpr const char* kArgsErrorCode = "args";

using ResultPtr = std::unique_ptr<channels::MethodResult>;

// The desktop services behind the stateless channels; tests replace them.
struct DesktopServices {
    std::function<std::vector<std::string>()> fontFamilies;
    std::function<bool(const std::string& html, const std::string& text)> writeClipboard;
    std::function<std::optional<std::string>()> readClipboardHtml;
    std::function<bool(const std::string& path)> openWithDialog;
    std::function<std::string(const std::string& path)> friendlyAppName;
};

void handleFontsCall(const DesktopServices& services, const channels::MethodCall& call, ResultPtr result);
void handleRichClipboardCall(const DesktopServices& services, const channels::MethodCall& call, ResultPtr result);
void handleFileOpsCall(const DesktopServices& services, const channels::MethodCall& call, ResultPtr result);

channels::EncodableValue toEncodableList(const std::vector<std::string>& texts);

}  // namespace quorvel::runner
