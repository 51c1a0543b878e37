#include "core/router/link_safety.h"

#include <string>

#include "text/ascii_case.h"
#include "text/href_text.h"
#include "text/uri_encoding.h"

namespace quorvel::router {
namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

bool namesRemoteHost(std::string_view href) {
    const std::string cleaned = text::cleanHref(href);
    if (cleaned.size() >= 2 && isSeparator(cleaned[0]) && isSeparator(cleaned[1])) {
        return true;
    }
    if (text::hrefScheme(cleaned) != "file") {
        return false;
    }
    const auto rest = text::percentDecode(std::string_view(cleaned).substr(5));
    if (!rest) {
        return true;
    }
    std::size_t separators = 0;
    while (separators < rest->size() && isSeparator((*rest)[separators])) {
        ++separators;
    }
    if (separators >= 4) {
        return true;
    }
    if (separators == 2) {
        const std::string_view afterSlashes = std::string_view(*rest).substr(2);
        const std::string host = text::asciiLower(afterSlashes.substr(0, afterSlashes.find_first_of("/\\?#")));
        return !host.empty() && host != "localhost";
    }
    return false;
}

}  // namespace quorvel::router
