#include "core/markdown_convert/html_source_name.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorvel::markdown_convert {

bool isHtmlSource(std::optional<std::string_view> nameOrPath) {
    static constexpr std::array<std::string_view, 3> kExtensions = {".html", ".htm", ".xhtml"};
    if (!nameOrPath) {
        return false;
    }
    const std::size_t dot = nameOrPath->rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string extension(nameOrPath->substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

}  // namespace quorvel::markdown_convert
