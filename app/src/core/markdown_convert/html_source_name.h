#pragma once

#include <optional>
#include <string_view>

namespace quorvel::markdown_convert {

// Whether a file name or path names an HTML source: its text from the last "." on, lower-cased,
// is ".html", ".htm" or ".xhtml".
bool isHtmlSource(std::optional<std::string_view> nameOrPath);

}  // namespace quorvel::markdown_convert
