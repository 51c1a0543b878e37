// Arbitrary bytes through the HTML and plain-text converters. The first byte picks the mode
// (bit 0: keep remote images, bit 1: plain text). Nothing may throw; the markdown must be valid
// UTF-8, trimmed, and count no more remote images than the input has tags.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/markdown_convert/data_image_uri.h"
#include "core/markdown_convert/html_source_name.h"
#include "core/markdown_convert/html_to_markdown.h"
#include "core/markdown_convert/plain_text_to_markdown.h"
#include "core/markdown_convert/unicode_text.h"

namespace {

void checkMarkdown(const std::string& markdown) {
    using namespace quorvel::markdown_convert;
    if (sanitizeUtf8(markdown) != markdown || trim(markdown).size() != markdown.size()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel::markdown_convert;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((mode & 2) != 0) {
        checkMarkdown(plainTextToMarkdown(input));
        return 0;
    }
    const HtmlMarkdown result = htmlToMarkdown(input, {.keepRemoteImages = (mode & 1) != 0});
    checkMarkdown(result.markdown);
    if (result.remoteImageCount < 0 ||
        static_cast<std::size_t>(result.remoteImageCount) > static_cast<std::size_t>(std::count(input.begin(), input.end(), '<'))) {
        std::abort();
    }
    isHtmlSource(input);
    decodeDataImageUri(input);
    return 0;
}
