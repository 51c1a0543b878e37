#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::clipboard {

// The clipboard's "HTML Format" payload: a header with byte offsets, then an HTML document whose
// fragment lies between StartFragment and EndFragment. Offsets count UTF-8 bytes of the whole text.
inline constexpr std::string_view kHtmlFormatName = "HTML Format";
inline constexpr std::string_view kCfHtmlHeaderTemplate =
    "Version:0.9\r\nStartHTML:@@@@@@@@@1\r\nEndHTML:@@@@@@@@@2\r\n"
    "StartFragment:@@@@@@@@@3\r\nEndFragment:@@@@@@@@@4\r\n";
inline constexpr std::string_view kCfHtmlPrefix =
    "<html><head><meta charset=\"utf-8\"></head><body>\r\n<!--StartFragment-->";
inline constexpr std::string_view kCfHtmlSuffix = "<!--EndFragment-->\r\n</body></html>";

// Wraps an HTML fragment into the payload.
std::string cfHtml(std::string_view fragment);

struct CfHtmlOffsets {
    std::size_t startHtml = 0;
    std::size_t endHtml = 0;
    std::size_t startFragment = 0;
    std::size_t endFragment = 0;
};

// Reads the header of a payload; nothing when the header is missing, malformed or its offsets do
// not fit the text. Only the first kMaxHeaderBytes are searched for header fields.
inline constexpr std::size_t kMaxHeaderBytes = 4096;
std::optional<CfHtmlOffsets> parseCfHtmlOffsets(std::string_view payload);

// The HTML document (StartHTML to EndHTML) of a payload, or nothing.
std::optional<std::string> htmlFromCfHtml(std::string_view payload);

}  // namespace quorvel::clipboard
