#pragma once

#include <optional>
#include <string>

class QMimeData;

namespace quorvel::runner {

// The clipboard format that keeps the module's "HTML Format" payload byte for byte.
inline constexpr const char* kHtmlFormatMimeType = "application/x-quorvel-html-format";

// Clipboard contents for an "HTML Format" payload and its plain text: the payload itself (followed
// by one NUL byte, as the clipboard block holds it), the HTML document it carries as text/html for
// other programs, and the plain text.
void fillMimeData(QMimeData& mime, const std::string& payload, const std::string& text);

// The payload back from clipboard contents: ours up to the first NUL byte, or HTML that another
// program placed, wrapped into the same format; nothing when there is no HTML.
std::optional<std::string> htmlFormatFrom(const QMimeData& mime);

// Puts both formats on the system clipboard. False when there is no clipboard.
bool writeClipboardHtmlAndText(const std::string& payload, const std::string& text);
std::optional<std::string> readClipboardHtml();

}  // namespace quorvel::runner
